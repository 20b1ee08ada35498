/*
 * Sends hand-made SDL events to input.HandleSdlEvent and checks how they turn into the platform's
 * keys, mouse, touches and gamepad axes. Every test sends its events, runs a frame and then reads
 * the state from input. The conversions checked are those where SDL differs: y grows downwards
 * there and upwards here, finger positions are fractions of the screen, finger ids can be large,
 * and axes are 16-bit integers.
 */
#include <SDL.h>

#include "InputFixture.h"

namespace ovelka::input::test {
namespace {

class SdlEvents : public InputFixture {
protected:
    void Send(const SDL_Event& e) { input.HandleSdlEvent(e); }
    // Fills in the scancode and leaves the keycode unset, so the tests pass only if keys are read
    // by scancode. The name does not get in the way of the Key type: in Key::W the lookup before
    // :: skips functions.
    static SDL_Event Key(uint32_t type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    }
};

TEST_F(SdlEvents, KeysByScancodeAndRepeatsIgnored) {
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_7));
    Send(Key(SDL_KEYUP, SDL_SCANCODE_W, true));  // a repeat never releases
    world.Frames();
    const KeyboardState& k = input.GetDevices().keyboard;
    EXPECT_TRUE(k.IsDown(Key::W));
    EXPECT_TRUE(k.IsDown(Key::LeftCtrl));
    EXPECT_TRUE(k.IsDown(Key::Digit7));
}

TEST_F(SdlEvents, MousePositionsTurnToYUpAndLockedMotionIsRelative) {
    input.SetScreenSize(800, 600);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 50;
    Send(e);
    world.Frames();
    // y is turned over within the 600 pixels of height: 600 - 50 = 550.
    EXPECT_EQ(input.GetDevices().mouse.position, vec2(100, 550));

    input.SetPointerLock(PointerLock::Locked);
    // The event still carries x 100 and y 50 from before. While the pointer is locked, the
    // relative fields are what counts, and the position must stay put.
    e.motion.xrel = 4;
    e.motion.yrel = 6;
    Send(e);
    world.Frames();
    EXPECT_EQ(input.GetDevices().mouse.delta, vec2(4, -6)) << "moving the mouse down is negative y";
    EXPECT_EQ(input.GetDevices().mouse.position, vec2(100, 550));
}

TEST_F(SdlEvents, FingersGetSmallIdentifiersAndScreenPixels) {
    input.SetScreenSize(1000, 500);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 987654321;
    // The fractions are scaled to 1000 x 500 with y turned over: x is 0.25 * 1000 = 250 and y is
    // (1 - 0.2) * 500 = 400.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.2f;
    Send(e);
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.75f;
    Send(e);
    world.Frames();
    ASSERT_EQ(input.GetTouches().All().size(), 2u);
    EXPECT_EQ(input.GetTouches().All()[0].fingerId, 0);
    EXPECT_EQ(input.GetTouches().All()[0].position, vec2(250, 400));
    EXPECT_EQ(input.GetTouches().All()[1].fingerId, 1);
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 987654321;
    Send(e);
    world.Frames();
    EXPECT_EQ(input.GetTouches().Find(0)->phase, TouchPhase::Ended);
    // In the frame that reports Ended, finger 0 is still listed. Another frame passes before a new
    // finger goes down, which then takes 0 while the second finger still holds 1.
    world.Frames();
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 5;
    Send(e);
    world.Frames();
    EXPECT_TRUE(input.GetTouches().IsDown(0)) << "a freed identifier is used again";
}

TEST_F(SdlEvents, ControllerAxesAreScaledWithYUp) {
    // Connects a gamepad with id 7, the id that the events below carry in caxis.which, and the
    // frame after it lets the pad appear before they are sent.
    Script("0 pad 7 added\n");
    world.Frames();
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 7;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // The stick's far end upwards, which is negative in SDL. It must come out as exactly 1,
    // although the positive side ends at 32767.
    e.caxis.value = -32768;
    Send(e);
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    e.caxis.value = 16384;
    Send(e);
    world.Frames();
    const GamepadState& pad = input.GetDevices().Gamepads().front();
    EXPECT_FLOAT_EQ(pad.Axis(GamepadAxis::LeftY), 1);
    // 16384 is about half of 32767. A trigger is not turned over like the stick's y, and the
    // tolerance covers the rounding.
    EXPECT_NEAR(pad.Axis(GamepadAxis::RightTrigger), 0.5f, 1e-3);
}

}  // namespace
}  // namespace ovelka::input::test

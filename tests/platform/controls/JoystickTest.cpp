/*
 * Plays scripted and queued input against a canvas that holds a joystick and a touch look area,
 * and checks the values they report and the calls their events make. Input is given first and then
 * frames are run, since the controls change as the frames consume it. Both controls send their
 * events to the same Recorder method, so the tests that compare the recorded list work only one of
 * the two. The last test leaves the look area aside and reads the touches directly through a probe
 * behaviour.
 */
#include <gmock/gmock.h>

#include "ControlsFixture.h"
#include "platform/controls/Joystick.h"
#include "platform/controls/TouchLookArea.h"
#include "platform/ui/EventSystem.h"

namespace ovelka::controls::test {
namespace {

using ui::test::RectJson;

// Compares by distance, for values that went through a division or a gain and may miss the exact
// float.
MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-5f; }

// A joystick centred at (200, 200) with a handle range of 100 units, and a look area over the right half.
class JoystickControl : public ControlsFixture {
protected:
    // The joystick is 300 units wide and its handle 100, which leaves (300 - 100) / 2 = 100 units
    // of travel each way. The handle is no raycast target, so a finger on it reaches the joystick
    // beneath. The look area's image is fully transparent and still takes fingers.
    void SetUp() override {
        world.Load(R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Recorder", "components": [{"type": "Recorder"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Joystick", "components": [)" + RectJson("[0, 0]", "[0, 0]", "[0.5, 0.5]", "[200, 200]", "[300, 300]") +
             R"(, {"type": "Image", "shape": "Circle"},
                  {"type": "Joystick", "handle": {"ref": "Handle"}, "deadZone": 0.1,
                   "onValueChanged": [{"target": "Recorder", "component": "Recorder", "method": "SetMove"}]}],
               "children": [{"name": "Handle", "components": [)" + RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", "[0, 0]", "[100, 100]") +
             R"(, {"type": "Image", "shape": "Circle", "raycastTarget": false}]}]},
              {"name": "Look", "components": [)" + RectJson("[0.5, 0]", "[1, 1]", "[0.5, 0.5]", "[0, 0]", "[0, 0]") +
             R"(, {"type": "Image", "color": [0, 0, 0, 0]},
                  {"type": "TouchLookArea", "sensitivity": 2,
                   "onLook": [{"target": "Recorder", "component": "Recorder", "method": "SetMove"}]}]}]})");
    }
    Joystick& Stick() { return world.Get<Joystick>("Canvas/Joystick"); }
};

TEST_F(JoystickControl, KeysAndTheLeftStickWalkWithoutTouchingTheScreen) {
    // Each of the first three times carries two key events, and each event is reported by itself.
    // The recorded list therefore holds six key values and two stick values; the arrival of the
    // pad adds none.
    world.Script("0 key down w\n0 key down d\n"
           "0.1 key up d\n0.1 key down s\n"
           "0.2 key up w\n0.2 key up s\n"
           "0.3 pad 0 added\n0.3 pad 0 axis leftY 0.525\n0.4 pad 0 axis leftY 0\n");
    world.Frames();
    EXPECT_EQ(Stick().Direction(), vec2(1, 1)) << "W and D, not normalised";
    world.Frames(6);
    EXPECT_EQ(Stick().Direction(), vec2(0, 0)) << "W and S cancel";
    world.Frames(12);
    // The dead zone rescales what lies beyond it, so a raw 0.525 reads as 0.5.
    EXPECT_NEAR(Stick().Vertical(), 0.5f, 1e-5f) << "the stick through the default dead zone";
    world.Frames(6);
    EXPECT_EQ(Stick().Direction(), vec2(0));
    // Every key event in its order, also those that share a frame.
    EXPECT_THAT(Rec().moves, testing::ElementsAre(vec2(0, 1), vec2(1, 1), vec2(0, 1), vec2(0, 0), vec2(0, -1),
                                                  vec2(0, 0), Near(vec2(0, 0.5f)), vec2(0, 0)));
}

struct DragCase {
    vec2 finger;
    vec2 value;
};

TEST_F(JoystickControl, ADragThatStartsOnItTiltsItWithinTheUnitCircle) {
    // The value is the finger's distance from the centre over 100, cut to length 1: (600, 500) is
    // (400, 300) away, 500 long, which gives (0.8, 0.6). The joystick's own dead zone of 0.1
    // zeroes the 0.05 of (205, 200) but does not rescale the rest, as (250, 200) still gives 0.5.
    const DragCase cases[] = {
        {{200, 200}, {0, 0}},
        {{250, 200}, {0.5f, 0}},
        {{205, 200}, {0, 0}},       // inside the dead zone
        {{200, 140}, {0, -0.6f}},
        {{600, 500}, {0.8f, 0.6f}},  // beyond the range: length 1
        {{-100, 200}, {-1, 0}},      // off the control, still dragging it
    };
    world.Script("0 touch 0 began 200 200\n");
    world.Frames();
    EXPECT_TRUE(ui.CurrentEventSystem()->IsPointerOverGameObject(0)) << "a finger on the joystick is over the UI";
    for (const DragCase& c : cases) {
        // The finger went down once before the loop and is only moved here, so all cases belong to
        // one drag. That is why a position off the control still counts.
        input.Queue({input::InputEvent::Type::TouchMove, 0, 0, c.finger});
        world.Frames();
        EXPECT_NEAR(Stick().Horizontal(), c.value.x, 1e-5f) << c.finger.x << ", " << c.finger.y;
        EXPECT_NEAR(Stick().Vertical(), c.value.y, 1e-5f) << c.finger.x << ", " << c.finger.y;
    }
    // The finger is 300 units to the left, but the handle stops at its range of 100.
    EXPECT_EQ(world.Get<ui::RectTransform>("Canvas/Joystick/Handle").AnchoredPosition(), vec2(-100, 0));
    input.Queue({input::InputEvent::Type::TouchUp, 0, 0, vec2(-100, 200)});
    world.Frames();
    EXPECT_EQ(Stick().Direction(), vec2(0));
    EXPECT_EQ(world.Get<ui::RectTransform>("Canvas/Joystick/Handle").AnchoredPosition(), vec2(0));
}

TEST_F(JoystickControl, TheFirstFingerKeepsItAndKeysWaitForItsRelease) {
    // W is held from the start but hidden by the finger. The second finger would give -0.5 and
    // then -1 if it were listened to; when the first lifts, the value goes straight to the key's
    // (0, 1).
    world.Script("0 touch 0 began 250 200\n0 key down w\n"
           "0.1 touch 1 began 150 200\n0.1 touch 1 moved 100 200\n"
           "0.2 touch 0 ended 250 200\n");
    world.Frames();
    EXPECT_EQ(Stick().Direction(), vec2(0.5f, 0));
    world.Frames(6);
    EXPECT_EQ(Stick().Direction(), vec2(0.5f, 0)) << "a second finger does not take it over";
    world.Frames(6);
    EXPECT_EQ(Stick().Direction(), vec2(0, 1)) << "the held key shows once the finger is lifted";
}

TEST_F(JoystickControl, TwoThumbsAtOnceEachFingerOwnedByTheControlItWentDownOnUntilItGoes) {
    auto& look = world.Get<TouchLookArea>("Canvas/Look");
    // Each finger crosses onto the other control; then the system cancels the joystick's, and a third takes it.
    world.Script("0 touch 0 began 250 200\n0 touch 1 began 1500 500\n"
                 "0.1 touch 0 moved 1400 200\n0.1 touch 1 moved 200 510\n"
                 "0.2 touch 0 canceled\n0.2 touch 1 moved 210 520\n"
                 "0.3 touch 2 began 150 200\n");
    // The look's delta lasts for one frame, so each count has to stop on the very frame in which
    // the moves land. Deltas are doubled by the sensitivity: from (1500, 500) to (200, 510) is
    // (-1300, 10), reported as (-2600, 20). In the last step the look's finger rests, hence zero,
    // while the new finger at 150 tilts the stick by -0.5.
    const struct {
        int frames;
        vec2 stick, look;
    } steps[] = {
        {1, {0.5f, 0}, {0, 0}},
        {5, {1, 0}, {-2600, 20}},  // the joystick's finger over the look area, the look's over the joystick
        {6, {0, 0}, {20, 20}},     // cancelled: the joystick lets go; the look goes on over it
        {6, {-0.5f, 0}, {0, 0}},
    };
    for (const auto& s : steps) {
        world.Frames(s.frames);
        EXPECT_THAT(Stick().Direction(), Near(s.stick)) << "after " << s.frames << " more frames";
        EXPECT_THAT(look.Delta(), Near(s.look)) << "after " << s.frames << " more frames";
    }
}

TEST_F(JoystickControl, TheLookAreaReportsEachFramesMovementTimesThePlayersLookGainAndZeroOnRelease) {
    const struct {
        float sensitivity;
        bool invert;
        vec2 moved;  // the frame's (10, -3) pixels, times 2 and the gain
    } cases[] = {{1, false, {20, -6}}, {1.5f, true, {30, 9}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sensitivity << (c.invert ? " inverted" : ""));
        // The recorder lives through both cases, so the calls of the first must be dropped before
        // the second.
        Rec().moves.clear();
        input.SetLookGain(c.sensitivity, c.invert);
        world.Input("touch 4 began 1500 500");
        world.Frames(2);
        world.Input("touch 4 moved 1510 497");
        world.Frames(3);
        world.Input("touch 4 ended 1510 497");
        // Seven frames run in each case but six values are recorded: the frame after the lift has
        // no finger and reports nothing.
        world.Frames(2);
        // Down (no movement), still, moved, still, still, lifted.
        EXPECT_THAT(Rec().moves, testing::ElementsAre(vec2(0), vec2(0), Near(c.moved), vec2(0), vec2(0), vec2(0)));
        EXPECT_EQ(world.Get<TouchLookArea>("Canvas/Look").Delta(), vec2(0));
    }
}

// How the game's touch look takes touches: it registers a finger that goes down off the UI and sums the movement
// of the registered fingers.
struct LookProbe : Behaviour {
    std::vector<int> registered;
    vec2 delta{0};
    void Update() override {
        auto* events = engine().Get<ui::UiSystem>()->CurrentEventSystem();
        for (const input::Touch& t : engine().Get<input::InputSystem>()->GetTouches().All()) {
            // The UI is asked only on the frame a finger goes down. One that began on the joystick
            // is thus never registered, wherever it moves later; a registered one stays in the
            // list.
            if (t.phase == input::TouchPhase::Began && !events->IsPointerOverGameObject(t.fingerId))
                registered.push_back(t.fingerId);
            if (std::find(registered.begin(), registered.end(), t.fingerId) != registered.end()) delta += t.delta;
        }
    }
};

TEST_F(JoystickControl, WithThePointerLockedMouseMotionReachesATouchLookAsAFingerOffTheUi) {
    auto* probe = world.Object("Recorder").AddComponent<LookProbe>();
    input.SetPointerLock(input::PointerLock::Locked);
    world.Script("0 touch 0 began 200 200\n0.05 touch 0 moved 260 200\n"  // on the joystick: not for the look
           "0.05 mouse move 30 -8\n0.1 mouse move 5 0\n");
    world.Frames(10);
    EXPECT_EQ(probe->registered, (std::vector<int>{input::Touches::LookFingerId}));
    // The two mouse moves add up to 30 + 5 = 35 across, and the -8 arrives with its sign turned.
    // Had the joystick's finger been counted, its 60 pixels would have made 95.
    EXPECT_EQ(probe->delta, vec2(35, 8)) << "a mouse moved down looks down: the look touch moves up";
    EXPECT_NEAR(Stick().Horizontal(), 0.6f, 1e-5f) << "the joystick kept its finger";
}

}  // namespace
}  // namespace ovelka::controls::test

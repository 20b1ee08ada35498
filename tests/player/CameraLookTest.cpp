/*
 * Feeds finger, mouse and gamepad input to a player scene and checks how far the body turns (yaw)
 * and the camera tilts (pitch). Events are queued and take effect when a frame runs, so a finger
 * is put down, given a frame to be registered, and moved after that. The table-driven tests reload
 * the scene for each case; they also lift their fingers and, where fingers move, forget the stored
 * positions, so that nothing carries over. Expected angles follow from 60 pixels per degree.
 */
#include <gmock/gmock.h>

#include "PlayerFixture.h"

namespace ovelka::test {
namespace {

using Type = input::InputEvent::Type;
using testing::ElementsAre;

// At 60 frames per second a finger moving 60 pixels in a frame turns the view by 1 degree with the defaults.
class Look : public PlayerTest {
protected:
    // Finger 0 lands at (800, 500) and finger 11 at (1240, 500), all clear of the joystick around
    // (200, 200).
    static vec2 Free(int finger) { return {800 + 40 * finger, 500}; }  // the free screen area, one spot per finger
    void Down(int finger) { Touch(Type::TouchDown, finger, Free(finger)); }
    // Moves the finger by a step from where it was put down (the steps of one frame add up).
    void Move(int finger, vec2 by) {
        // Touch events carry positions, not steps, so the steps are added up here. The right side
        // of an assignment is evaluated first since C++17, so count() runs before the left side
        // inserts an entry; otherwise a finger's first move would start from the origin.
        _at[finger] = (_at.count(finger) ? _at[finger] : Free(finger)) + by;
        Touch(Type::TouchMove, finger, _at[finger]);
    }
    // Lifts the finger where it last was, so that the lift itself adds no movement.
    void Up(int finger) { Touch(Type::TouchUp, finger, _at.count(finger) ? _at[finger] : Free(finger)); }
    // Euler angles may come back as 350 instead of -10; wrapping gives the signed value that the
    // tests compare.
    float Pitch() const { return WrapAngle(camera->LocalEulerAngles().x); }

    // The last position sent for each finger that has moved. Down does not reset it, so a test
    // that puts the same finger down again has to clear it, or the next Move would start from the
    // old place.
    std::map<int, vec2> _at;
};

TEST_F(Look, AFingerThatGoesDownOnAControlDoesNotTurnTheViewAFreeOneDoes) {
    Load();
    Touch(Type::TouchDown, 0, {200, 200});  // on the joystick
    world.Frames();
    // This drag moves the joystick but not the view: where a finger goes down decides what it
    // controls.
    Touch(Type::TouchMove, 0, {260, 200});
    world.Frames();
    EXPECT_GT(world.scene().Find("Canvas/Joystick")->GetComponent<controls::Joystick>()->Horizontal(), 0);
    EXPECT_EQ(Yaw(), 0);
    EXPECT_TRUE(look->AvailableTouchesId().empty());

    Down(1);
    world.Frames();
    EXPECT_THAT(look->AvailableTouchesId(), ElementsAre("1"));
    Move(1, {60, 120});
    // The joystick finger moves another 40 pixels in the same frame; if it counted, the yaw below
    // would exceed 1.
    Touch(Type::TouchMove, 0, {300, 200});
    world.Frames();
    EXPECT_NEAR(Yaw(), 1, 1e-4f) << "a finger moving right turns the body right";
    EXPECT_NEAR(Pitch(), 2, 1e-4f) << "a finger moving up pitches the view down";
    EXPECT_NEAR(look->VerticalRotation(), 2, 1e-4f);
    EXPECT_EQ(look->delta, vec2(0)) << "applied and cleared";
    Up(1);
    world.Frames();
    EXPECT_TRUE(look->AvailableTouchesId().empty()) << "a lifted finger leaves the list";
}

TEST_F(Look, TheDetectionModePicksTheFingersThatSteer) {
    struct Case {
        const char* mode;
        vec2 first, second;  // the two fingers' movement in one frame, pixels
        float yaw;
        float yawAfterFirstLifted;  // when the second then moves 60 pixels right
    };
    // Worked at 60 pixels per degree: the first finger alone gives 120 / 60 = 2, the last alone 60
    // / 60 = 1, and both together 180 / 60 = 3. In the last row the first finger rests, so the
    // view stays still although the second moves. Once the first is lifted, the remaining finger
    // is first and last at once, and each mode gives 1.
    const Case cases[] = {
        {"FirstTouch", {120, 0}, {60, 0}, 2, 1},
        {"LastTouch", {120, 0}, {60, 0}, 1, 1},
        {"All", {120, 0}, {60, 0}, 3, 1},
        {"All", {60, 0}, {-60, 0}, 0, 1},  // opposite directions cancel
        {"FirstTouch", {0, 0}, {60, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.first.x << ", " << c.second.x);
        world.scene().UnloadAllButSurvivors();
        _at.clear();
        Load({.look = std::string(R"(, "m_TouchDetectMode": ")") + c.mode + "\""});
        Down(0);
        // Each finger gets a frame of its own, so finger 0 is registered before finger 1 and
        // "first" and "last" are well defined.
        world.Frames();
        Down(1);
        world.Frames();
        EXPECT_THAT(look->AvailableTouchesId(), ElementsAre("0", "1"));
        Move(0, c.first);
        Move(1, c.second);
        world.Frames();
        EXPECT_NEAR(Yaw(), c.yaw, 1e-4f);
        Up(0);
        world.Frames();
        Move(1, {60, 0});
        world.Frames();
        // The scene still holds the turn from the first half, so the new degree is added to it.
        EXPECT_NEAR(Yaw(), c.yaw + c.yawAfterFirstLifted, 1e-4f);
        EXPECT_THAT(look->AvailableTouchesId(), ElementsAre("1"));
        Up(1);
        world.Frames();
    }
}

TEST_F(Look, SensitivityInversionAndClampsShapeTheTurnAndThePitch) {
    struct Case {
        std::string look;  // fields of the CameraLook
        vec2 step;         // pixels per frame
        int frames;
        float yaw, pitch;
        float gain = 1;  // the player's look sensitivity, with y inverted when negative
    };
    // Three frames of 60 pixels make 3 degrees, which the gain and the sensitivity multiply: 3 *
    // 1.5 = 4.5, or 3 * 2 = 6 for yaw beside 3 * 0.5 = 1.5 for pitch. A negative gain turns only
    // the pitch round. Both clamps are given as positive angles: the top one limits looking down
    // (+30) and the bottom one looking up (-10), so in the last row 60 degrees down passes a
    // bottom clamp of 10.
    const Case cases[] = {
        {"", {60, 60}, 3, 3, 3},
        {"", {60, 60}, 3, 4.5f, 4.5f, 1.5f},
        {"", {60, 60}, 3, 1.5f, -1.5f, -0.5f},
        {R"(, "m_InvertY": true)", {60, 60}, 3, 3, 3, -1},  // the two inversions undo each other
        {R"(, "m_Sensitivity": [2, 0.5])", {60, 60}, 3, 6, 1.5f},
        {R"(, "m_InvertX": true, "m_InvertY": true)", {60, 60}, 3, -3, -3},
        {"", {0, 600}, 12, 0, 90},     // 120 degrees down, stopped at the default limit
        {"", {0, -600}, 12, 0, -90},
        {R"(, "m_TopClamp": 30)", {0, 600}, 12, 0, 30},
        {R"(, "m_BottomClamp": 10)", {0, -600}, 12, 0, -10},
        {R"(, "m_BottomClamp": 10)", {0, 600}, 6, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look + " " + std::to_string(c.step.x) + ", " + std::to_string(c.step.y) + " gain " +
                     std::to_string(c.gain));
        world.scene().UnloadAllButSurvivors();
        _at.clear();
        Load({.look = c.look});
        // Set for each case, so that none inherits the gain of the case before.
        input->SetLookGain(std::abs(c.gain), c.gain < 0);
        Down(0);
        world.Frames();
        for (int i = 0; i < c.frames; ++i) {
            // Twelve steps of -600 take y from 500 to -6700. The finger goes on steering off the
            // screen, because its role was settled when it went down.
            Move(0, c.step);
            world.Frames();
        }
        EXPECT_NEAR(Yaw(), c.yaw, 1e-3f);
        EXPECT_NEAR(Pitch(), c.pitch, 1e-3f);
        Up(0);
        world.Frames();
    }
}

// Up means up for the mouse and the stick; only a finger dragged up pitches the view down. The pause menu's inverted
// look turns each of them round.
TEST_F(Look, EachDeviceMovedUpPitchesTheWayItsPlayerExpects) {
    enum class Device { Finger, Mouse, Stick };
    struct Case {
        const char* name;
        Device device;
        bool inverted;
        int sign;  // of the pitch: + down, - up
    };
    const Case cases[] = {
        {"finger", Device::Finger, false, 1}, {"finger, inverted look", Device::Finger, true, -1},
        {"mouse", Device::Mouse, false, -1},  {"mouse, inverted look", Device::Mouse, true, 1},
        {"stick", Device::Stick, false, -1},  {"stick, inverted look", Device::Stick, true, 1},
    };
    constexpr int kPad = 7;
    // An axis event carries its value in the first component, even for the vertical axis.
    auto stick = [&](float y) { input->Queue({Type::GamepadAxis, uint8_t(input::GamepadAxis::RightY), kPad, {y, 0}}); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.scene().UnloadAllButSurvivors();
        _at.clear();
        Load();
        input->SetLookGain(1, c.inverted);
        switch (c.device) {
            case Device::Finger:
                Down(0);
                world.Frames();
                Move(0, {0, 60});
                world.Frames();
                Up(0);
                break;
            case Device::Mouse:
                // With the pointer locked, mouse movement acts as a look touch and steers the view
                // without a button held.
                input->SetPointerLock(input::PointerLock::Locked);
                input->Queue({Type::MouseMove, 0, 0, {0, 60}});
                break;
            case Device::Stick:
                input->Queue({Type::GamepadAdded, 0, kPad});
                stick(1);
                // The stick gets several frames at full deflection to build up a turn that the
                // check below can see.
                world.Frames(5);
                // The stick is centred and the pad removed, so that it does not go on turning the
                // view in the next case.
                stick(0);
                input->Queue({Type::GamepadRemoved, 0, kPad});
                break;
        }
        world.Frames(2);
        // Multiplying by the sign lets one check serve both directions. Only the direction is
        // compared, since the devices turn the view by different amounts.
        EXPECT_GT(Pitch() * float(c.sign), 0.5f) << "pitch " << Pitch();
        EXPECT_NEAR(Yaw(), 0, 1e-4f);
        input->SetPointerLock(input::PointerLock::None);  // lifts the look touch before the next case
        world.Frames(2);
    }
    input->SetLookGain(1, false);
}

// The largest mouse moves an input script may give, with the pointer locked: the view turns by a finite angle, the
// pitch stops at its clamp, and the player stays where it stood.
TEST_F(Look, TheLargestScriptedMouseMovesKeepTheViewFinite) {
    Load();
    input->SetPointerLock(input::PointerLock::Locked);
    // Runs a frame so that the lock is in force before the first scripted move.
    world.Frames();
    const vec3 start = body->Position();
    // A leading plus counts from the entry before, so the moves come at 0, 0.05 and 0.1 s, within
    // the 12 frames (0.2 s) that follow.
    world.Script("0 mouse move 100000 100000\n+0.05 mouse move -100000 100000\n+0.05 mouse move 100000 100000\n");
    world.Frames(12);
    EXPECT_TRUE(std::isfinite(Yaw()));
    // The moves go up and down in turn, so the test accepts either limit.
    EXPECT_NEAR(std::abs(Pitch()), 90, 1e-3f);
    EXPECT_NEAR(glm::distance(body->Position(), start), 0, 1e-3f);
}

TEST_F(Look, DraggingWhileHiddenTurnsNothingUntilTheFirstVisibleFrame) {
    Load();
    Down(0);
    world.Frames();
    Move(0, {0, 300});
    world.Frames();
    EXPECT_NEAR(Pitch(), 5, 1e-4f);
    // The same call hides the player here and shows it again further down, so the calls have to
    // stay paired.
    player->TogglePlayerState(body->Position(), false, 0);
    world.Frames(7);
    EXPECT_NEAR(Pitch(), 0, 1e-3f) << "the hiding tween looks straight ahead";
    for (int i = 0; i < 3; ++i) {
        Move(0, {60, 60});
        world.Frames();
    }
    EXPECT_EQ(Yaw(), 0);
    EXPECT_NEAR(Pitch(), 0, 1e-3f);
    // Three drags of 60 pixels on each axis make 180, kept in delta because no hidden frame uses
    // it up.
    EXPECT_EQ(look->delta, vec2(180, 180)) << "the drag adds up while hidden";
    player->TogglePlayerState(body->Position(), false, 0);
    world.Frames();
    EXPECT_NEAR(Yaw(), 3, 1e-4f) << "all of it at once";
    // The tween moved only the camera; the look kept its own pitch of 5, and 180 / 60 = 3 more
    // gives 8.
    EXPECT_NEAR(Pitch(), 8, 1e-4f) << "back to its own pitch, plus the gathered drag";
    EXPECT_EQ(look->delta, vec2(0));
}

TEST_F(Look, SetModeMapsTheSettingsIndexAndTheRuleFollowsOnChangeSettings) {
    // The order matters: an index outside 0..2 leaves the mode as it was, so each ignored value
    // expects the mode of the row before it.
    const std::pair<int, TouchDetectMode> modes[] = {{1, TouchDetectMode::LastTouch},
                                                    {3, TouchDetectMode::LastTouch},  // ignored
                                                    {2, TouchDetectMode::FirstTouch},
                                                    {-1, TouchDetectMode::FirstTouch},
                                                    {0, TouchDetectMode::All}};
    Load();
    world.Frames();  // the first frame takes the rule of the configured mode
    for (auto [value, mode] : modes) {
        look->SetMode(value);
        EXPECT_EQ(look->GetTouchDetectMode(), mode) << value;
    }
    Down(0);
    Down(1);
    world.Frames();
    Move(0, {60, 0});
    Move(1, {60, 0});
    world.Frames();
    // SetMode has already stored All, under which the two fingers would give 2 degrees. One degree
    // shows that the rule in use has not changed yet.
    EXPECT_NEAR(Yaw(), 1, 1e-4f) << "still the first finger's rule";
    look->OnChangeSettings();
    Move(0, {60, 0});
    Move(1, {60, 0});
    world.Frames();
    // The second drag adds 120 / 60 = 2 degrees to the 1 from before.
    EXPECT_NEAR(Yaw(), 3, 1e-4f) << "both fingers now";
}

TEST_F(Look, AFingerIsRegisteredWhileAtMostTheLimitAre) {
    // The limit is compared with the count before the new finger is added, so one more than the
    // limit gets in: 2 allows 3 and 0 still allows 1. The default gives 11, and the twelfth finger
    // put down below is the one refused.
    const std::pair<std::string, size_t> cases[] = {
        {"", 11}, {R"(, "m_TouchLimit": 2)", 3}, {R"(, "m_TouchLimit": 0)", 1}};
    for (const auto& [fields, registered] : cases) {
        SCOPED_TRACE(fields);
        world.scene().UnloadAllButSurvivors();
        Load({.look = fields});
        for (int finger = 0; finger < 12; ++finger) {
            Down(finger);
            world.Frames();
        }
        EXPECT_EQ(look->AvailableTouchesId().size(), registered);
        // Lifts the refused fingers as well, which never entered the list.
        for (int finger = 0; finger < 12; ++finger) Up(finger);
        world.Frames();
        EXPECT_TRUE(look->AvailableTouchesId().empty());
    }
}

TEST_F(Look, ACancelledFingerLeavesTheListLikeALiftedOne) {
    Load();
    Down(0);
    world.Frames();
    Touch(Type::TouchCancel, 0);
    world.Frames();
    EXPECT_TRUE(look->AvailableTouchesId().empty());
    Down(1);
    world.Frames();
    Move(1, {60, 0});
    world.Frames();
    // Had finger 0 stayed in the list, it would still be the first finger and the view would not
    // follow finger 1.
    EXPECT_NEAR(Yaw(), 1, 1e-4f) << "the next finger steers";
}

TEST_F(Look, WithoutAMainCameraOrAnEventSystemItSaysSo) {
    struct Case {
        bool camera, eventSystem;
        const char* error;
        float yaw;  // after a drag of 60 pixels
    };
    // The camera is needed for pitch alone, so without it the body still turns. Without an event
    // system a finger does not steer at all.
    const Case cases[] = {
        {false, true, "Can't find any main camera in scene!\n(Set your camera tag as MainCamera)", 1},
        {true, false, "Scene has no Event System!", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        world.scene().UnloadAllButSurvivors();
        // Emptied for each case, so that the count of one below covers this scene alone and shows
        // that the error is not repeated every frame.
        world.log().Clear();
        _at.clear();
        Load({.camera = c.camera, .eventSystem = c.eventSystem});
        Down(0);
        world.Frames();
        Move(0, {60, 0});
        world.Frames();
        EXPECT_NEAR(Yaw(), c.yaw, 1e-4f);
        ASSERT_EQ(world.log().Lines().size(), 1u);
        EXPECT_EQ(world.log().Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(world.log().Lines()[0].text, c.error);
        Up(0);
        world.Frames();
    }
    world.log().Clear();  // every line was checked above, one case at a time
}

}  // namespace
}  // namespace ovelka::test

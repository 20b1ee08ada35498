/*
 * Holds a touch button through fingers, a key, a gamepad trigger and the script's own press, and
 * checks both its pressed state and the calls it makes. Presses and releases reach the Recorder as
 * SetSprint(true) and SetSprint(false), so the recorded list shows how often the button changed as
 * a whole.
 */
#include <gmock/gmock.h>

#include "ControlsFixture.h"
#include "platform/controls/TouchButton.h"

namespace ovelka::controls::test {
namespace {

using ui::test::RectJson;

class SprintButton : public ControlsFixture {
protected:
    // The button's centre lies 200 units in from the lower right corner, where the scripts put
    // their finger at (1720, 200).
    void SetUp() override {
        world.Load(R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Recorder", "components": [{"type": "Recorder"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "SprintButton", "components": [)" + RectJson("[1, 0]", "[1, 0]", "[0.5, 0.5]", "[-200, 200]", "[160, 160]") +
             R"(, {"type": "Image", "shape": "Circle"},
                  {"type": "TouchButton", "bindings": ["<Keyboard>/leftShift", "<Gamepad>/leftTrigger"],
                   "onPress": [{"target": "Recorder", "component": "Recorder", "method": "SetSprint", "arg": true}],
                   "onRelease": [{"target": "Recorder", "component": "Recorder", "method": "SetSprint", "arg": false}]}]}]})");
    }
    TouchButton& Button() { return world.Get<TouchButton>("Canvas/SprintButton"); }
};

TEST_F(SprintButton, FingersKeysAndTriggerHoldItTogether) {
    world.Script("0 touch 0 began 1720 200\n"       // a finger on it
           "0.1 key down leftShift\n"
           "0.2 touch 0 ended 1720 200\n"      // still held by the key
           "0.3 pad 0 added\n0.3 pad 0 axis leftTrigger 0.8\n"
           "0.4 key up leftShift\n"            // still held by the trigger
           "0.5 pad 0 axis leftTrigger 0.2\n"  // short of the press point: released
           "0.6 press Canvas/SprintButton for 0.1\n");
    std::vector<bool> held;
    // Entry i is the state after frame i + 1. At 60 frames a second entry 20 falls at 0.35 s,
    // while key and trigger overlap, and entry 31 just after the trigger falls back at 0.5 s.
    for (int i = 0; i < 50; ++i) {
        world.Frames();
        held.push_back(Button().IsPressed());
    }
    // Passing the hold from finger to key to trigger makes no calls. Only the first source to
    // press and the last to let go do, then the scripted press adds its own pair.
    EXPECT_EQ(Rec().sprints, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(held[0]);
    EXPECT_TRUE(held[20]);
    EXPECT_FALSE(held[31]);
    EXPECT_TRUE(held[37]) << "the script's press";
    EXPECT_FALSE(held[43]);
}

TEST_F(SprintButton, AnUnknownControlFailsTheSceneLoadNamingTheField) {
    const std::string objects = R"({"name": "B", "components": [
        {"type": "RectTransform"}, {"type": "TouchButton", "bindings": ["<Keyboard>/shift"]}]})";
    // The path is checked while the scene loads, so a misspelt binding fails there instead of
    // giving a button that no key presses.
    EXPECT_THAT(world.LoadError(objects),
                testing::AllOf(testing::HasSubstr("object 'B'"), testing::HasSubstr("TouchButton.bindings"),
                               testing::HasSubstr("unknown control path '<Keyboard>/shift'")));
}

TEST_F(SprintButton, DisablingItReleasesIt) {
    world.Script("0 key down leftShift\n");
    world.Frames();
    ASSERT_TRUE(Button().IsPressed());
    // No frame runs between this and the checks, and the key is still down. Disabling has to
    // release at once and call onRelease too, or the listener would go on sprinting.
    Button().SetEnabled(false);
    EXPECT_FALSE(Button().IsPressed());
    EXPECT_EQ(Rec().sprints, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ovelka::controls::test

/*
 * Drives InputManager with scripted device events and with direct setter calls, and reads the
 * results through its getters. Scripted events take effect as frames pass, while a value pushed
 * through a setter can be read at once. The fixture loads one scene with the input service; the
 * crouch test builds its own worlds because it also needs the UI. The remaining tests cover the
 * pointer lock and the single shared instance.
 */
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "player/InputManager.h"
#include "support/World.h"

namespace ovelka {
namespace {

// A scene with the player-input component and the input manager on one object, driven by the input script.
class InputManagerTest : public ::testing::Test {
protected:
    // The extra text is appended after the Input object as further scene objects, so it has to
    // start with a comma. The returned manager belongs to the loaded scene and goes away with it.
    InputManager& Load(const std::string& extra = "") {
        world.Load(R"({"name": "Input", "components": [
                {"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"},
                {"type": "InputManager"}, {"type": "MobileDisableAutoSwitchControls", "playerInput": {"ref": "Input"}}]})" +
                   extra);
        return world.Get<InputManager>("Input");
    }

    // Declared before input, because members are initialised in declaration order and input is
    // fetched from this world.
    test::World world{{.services = app::service::Input}};
    input::InputSystem& input = world.Service<input::InputSystem>();
};

TEST_F(InputManagerTest, StartsWithTheDocumentedValuesAndIsTheInstance) {
    InputManager& m = Load();
    // The instance is already set when loading returns, before the test runs a frame.
    EXPECT_EQ(InputManager::Instance(), &m);
    EXPECT_EQ(m.GetLookInput(), vec2(1, 1)) << "look starts at (1, 1) until the first notification";
    EXPECT_EQ(m.GetMoveInput(), vec2(0, 0));
    EXPECT_FALSE(m.GetSprintInput());
    world.Frames();
    EXPECT_TRUE(m.PlayerInputComponent()->NeverAutoSwitchControlSchemes());
    EXPECT_TRUE(m.PlayerInputComponent()->CurrentControlScheme().empty()) << "the map defines no control schemes";
}

TEST_F(InputManagerTest, KeysGiveUnnormalisedMoveValuesAndSprintFollowsTheKey) {
    InputManager& m = Load();
    // Script times are in seconds and a frame lasts 1 / 60. The stops below come after 6, 14 and
    // 20 frames, at 0.1, 0.23 and 0.33 seconds, each just past one group of events. W stays down
    // throughout, so S brings y to 1 - 1 = 0.
    world.Script("0.05 key down w\n0.05 key down d\n"
           "0.2 key up d\n0.2 key down s\n"
           "0.3 key down leftShift\n");
    world.Frames(6);
    EXPECT_EQ(m.GetMoveInput(), vec2(1, 1));
    world.Frames(8);
    EXPECT_EQ(m.GetMoveInput(), vec2(0, 0)) << "W and S cancel out";
    world.Frames(6);
    EXPECT_TRUE(m.GetSprintInput());
}

TEST_F(InputManagerTest, WhateverWasWrittenLastWinsBetweenPushesAndNotifications) {
    InputManager& m = Load();
    world.Frames();
    m.SetMoveInputValue({0.3f, 0.8f});
    // Read without a frame in between, so the push has to act immediately.
    EXPECT_EQ(m.GetMoveInput(), vec2(0.3f, 0.8f));
    world.Script("0.1 key down a\n");
    world.Frames(10);
    EXPECT_EQ(m.GetMoveInput(), vec2(-1, 0)) << "the next notification replaces a pushed value";
    m.SetMoveInputValue({0.5f, 0});
    EXPECT_EQ(m.GetMoveInput(), vec2(0.5f, 0)) << "and a later push replaces a notified one";
    m.SetSprintInputValue(true);
    EXPECT_TRUE(m.GetSprintInput());
}

TEST_F(InputManagerTest, CrouchAndInteractAreTrueInExactlyOneFramePerPress) {
    InputManager& m = Load();
    // The first press is held for half a second and the second for 0.05, while E stays down to the
    // end. Holding must therefore add nothing to the counts.
    world.Script("0.1 key down leftCtrl\n0.6 key up leftCtrl\n0.7 key down leftCtrl\n0.75 key up leftCtrl\n"
           "0.8 key down e\n");
    int crouchFrames = 0, interactFrames = 0;
    for (int i = 0; i < 60; ++i) {
        world.Frames();
        // A bool adds 0 or 1, so this counts the frames in which the getter was true. The 60
        // frames span one second and cover the whole script.
        crouchFrames += m.GetCrouchInput();
        interactFrames += m.GetInteractInput();
    }
    EXPECT_EQ(crouchFrames, 2);
    EXPECT_EQ(interactFrames, 1);
    EXPECT_FALSE(m.CrouchState()) << "two notifications flip the crouch state twice";
}

// Crouching on every device: Left Ctrl, the gamepad's east button, and the on-screen button through the setter.
TEST(InputManagerCrouch, EachDeviceGivesOneCrouchFramePerPress) {
    for (const char* press : {"key down leftCtrl", "pad 0 down buttonEast", "press HUD/Crouch for 0.05"}) {
        SCOPED_TRACE(press);
        // A fresh world per device keeps one press from leaking into the next round. The on-screen
        // button needs the UI service on top of input.
        test::World world{{.services = app::service::Input | app::service::Ui}};
        world.Load(R"({"name": "Input", "components": [
                {"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"}, {"type": "InputManager"}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "HUD", "components": [{"type": "Canvas"}], "children": [{"name": "Crouch", "components": [
                {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-200, 200],
                 "sizeDelta": [150, 150]}, {"type": "Image"},
                {"type": "TouchButton", "onPress": [{"target": "Input", "component": "InputManager",
                    "method": "SetCrouchInputValue", "arg": true}]}]}]})");
        InputManager& m = world.Get<InputManager>("Input");
        // The pad is connected ahead of the two frames, so it is there when its button goes down.
        world.Input("pad 0 added");
        world.Frames(2);
        world.Input(press);
        int crouchFrames = 0;
        // The key and the pad button stay down for all 30 frames, whereas the on-screen press ends
        // after 0.05 seconds. Both patterns must give a single crouch frame.
        for (int i = 0; i < 30; ++i) {
            world.Frames();
            crouchFrames += m.GetCrouchInput();
        }
        EXPECT_EQ(crouchFrames, 1);
    }
}

TEST_F(InputManagerTest, TheRightButtonFlipsThePointerLockOncePerPress) {
    Load();
    // The +0.0 places the last release at the time of the press before it, so the press and
    // release fall within one frame. The first press, by contrast, is held from 0.1 to 0.5 and is
    // still down when the 20th frame ends at 0.33.
    world.Script("0.1 mouse down right\n0.5 mouse up right\n0.6 mouse down right\n+0.0 mouse up right\n");
    world.Frames(20);
    EXPECT_EQ(input.GetPointerLock(), input::PointerLock::Locked) << "a press held for many frames flips it once";
    world.Frames(20);
    EXPECT_EQ(input.GetPointerLock(), input::PointerLock::None) << "a click within one frame flips it back";
}

TEST_F(InputManagerTest, ASecondManagerDestroysItsOwnObject) {
    InputManager& first = Load(R"(, {"name": "Second", "components": [
        {"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"}, {"type": "InputManager"}]})");
    // The second manager's object is looked up after a frame has passed, by which time it is gone
    // from the scene while the first is still the instance.
    world.Frames();
    EXPECT_EQ(InputManager::Instance(), &first);
    EXPECT_EQ(world.scene().Find("Second"), nullptr);
}

// The lock is the game scene's: the menu or the credits loaded after it get a free pointer back.
TEST_F(InputManagerTest, CursorLockLocksThePointerOnCreationAndTheNextSceneFreesIt) {
    // Loaded directly rather than through the fixture's Load, whose InputManager entry has no room
    // for _cursorLock.
    ASSERT_TRUE(world.Load(R"({"name": "Input", "components": [
        {"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"},
        {"type": "InputManager", "_cursorLock": true}]})"));
    EXPECT_EQ(input.GetPointerLock(), input::PointerLock::Locked);
    world.Frames(2);
    world.engine().scenes().LoadSceneFile(world.engine().AssetDir() + "/scenes/Empty.json");
    // The switch to the new scene takes place in a frame, so the old Input object is looked up
    // after one.
    world.Frames();
    EXPECT_EQ(world.scene().Find("Input"), nullptr) << "the switch happened";
    EXPECT_EQ(input.GetPointerLock(), input::PointerLock::None);
}

}  // namespace
}  // namespace ovelka

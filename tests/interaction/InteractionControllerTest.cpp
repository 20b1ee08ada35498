// The look check and the dispatch: which object becomes the target, what the player sees of it, and what a press does.
#include "InteractionFixture.h"

#include "interaction/HidingSpot.h"

namespace ovelka::test {
namespace {

// A plain interactable with an outline, its collider on its own object.
std::string Interactable(const std::string& name, vec3 at, const std::string& description, bool interactable = true) {
    // Name and description go into the JSON unescaped, so they must not contain quotes or
    // backslashes. The box is 0.5 m deep: its near face lies 0.25 m closer to the player than the
    // given position.
    return Box(name, at, vec3(0.5f), R"(, {"type": "MeshRenderer", "mesh": "Box"}, {"type": "Outline"},
        {"type": "InteractionBase", "_isInteractable": )" + std::string(interactable ? "true" : "false") +
                                           R"(, "_interactionDescription": ")" + description + R"("})");
}

// The outline's width is how these tests see the highlight: 3 on the current target, 0 once the
// look has left it.
float OutlineOf(InteractionTest& t, const char* path) {
    return t.Get<render::Outline>(path).OutlineWidth();
}

TEST_F(InteractionTest, LookingAtTheSameObjectShowsItsHintOnce) {
    Load(Interactable("Door", {0, 1.68f, 2}, "Open the door"));
    LookAt({0, 1.68f, 2});
    // The look check runs in many frames during this second, yet the hint is logged once: it is
    // shown when the target changes, not for as long as it stays the same.
    Seconds(1);
    EXPECT_EQ(Count("showing interaction hints"), 1);
    EXPECT_EQ(Hint().GetText(), "Open the door");
    EXPECT_FLOAT_EQ(Hint().Opacity(), 1);
    EXPECT_FLOAT_EQ(OutlineOf(*this, "Door"), 3);

    LookAt({0, 5, 2});  // up at the ceiling that is not there
    Seconds(0.5);
    EXPECT_EQ(Controller().CurrentInteractable(), nullptr);
    EXPECT_FLOAT_EQ(Hint().Opacity(), 0);
    EXPECT_FLOAT_EQ(OutlineOf(*this, "Door"), 0);
}

TEST_F(InteractionTest, LookingFromOneObjectStraightAtAnotherRetargetsInOneFrame) {
    // The boxes span -0.55 to -0.05 and 0.05 to 0.55 in x. They do not overlap, so the aim decides
    // which one is hit.
    Load(Interactable("Door", {-0.3f, 1.68f, 2}, "Door") + Interactable("Drawer", {0.3f, 1.68f, 2}, "Drawer"));
    LookAt({-0.3f, 1.68f, 2});
    Seconds(0.5);
    LookAt({0.3f, 1.68f, 2});
    // A single frame has to clear the old target and take the new one; there is no frame in
    // between with nothing targeted.
    Frame();
    EXPECT_FLOAT_EQ(OutlineOf(*this, "Door"), 0);
    EXPECT_FLOAT_EQ(OutlineOf(*this, "Drawer"), 3);
    EXPECT_EQ(Hint().GetText(), "Drawer");
    EXPECT_EQ(Count("showing interaction hints"), 2);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Hint().Opacity(), 1) << "the fade in wins over the fade out started in the same frame";
}

TEST(InteractionLook, OnlyTheNearestColliderOnTheInteractablesOwnObjectWithinRangeCounts) {
    struct Case {
        const char* name;
        std::string objects;
        std::string controller;
        bool found;
    };
    // The near faces stand at 2.45, 3.05 and 4.25 m in the first three cases, so the default range
    // must lie between the first two. In the fourth the crate's face at 1.05 m stops the ray
    // before the target, and in the last the ray meets the child Shape, which has no interactable
    // of its own.
    const Case cases[] = {
        {"in range", Interactable("Target", {0, 1.68f, 2.7f}, "T"), "", true},
        {"beyond the default range", Interactable("Target", {0, 1.68f, 3.3f}, "T"), "", false},
        {"a longer configured range", Interactable("Target", {0, 1.68f, 4.5f}, "T"), R"(, "_interactionRange": 5)",
         true},
        {"a bare collider in front", Interactable("Target", {0, 1.68f, 2.5f}, "T") + Box("Crate", {0, 1.68f, 1.2f}, vec3(0.3f)),
         "", false},
        {"the collider on a child", R"(, {"name": "Target", "position": [0, 1.68, 2], "components": [
              {"type": "InteractionBase", "_isInteractable": true}],
              "children": [{"name": "Shape", "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]})",
         "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh room per case, because the controller's fields are fixed when the scene loads.
        InteractionWorld w;
        w.Load(c.objects, c.controller);
        w.LookAt(w.Object("Target").transform().Position());
        w.Frame();
        EXPECT_EQ(w.Controller().CurrentInteractable() != nullptr, c.found);
        EXPECT_EQ(w.Count("showing interaction hints"), c.found ? 1 : 0);
    }
}

TEST_F(InteractionTest, AnInteractableSwitchedOffShowsNothingButStillHearsThePress) {
    Load(Box("Wardrobe", {0, 1.68f, 1.5f}, vec3(0.6f), R"(, {"type": "Outline"},
        {"type": "HidingSpot", "_isInteractable": false, "_interactionDescription": "Hide",
         "_hidingTransform": {"ref": "Wardrobe"}})"));
    LookAt({0, 1.68f, 1.5f});
    Frame();
    // _isInteractable holds back the hint and the outline but not the targeting. The controller
    // still passes the press on, and it is up to the component what to do with it; this one hides
    // the player.
    EXPECT_NE(Controller().CurrentInteractable(), nullptr);
    EXPECT_EQ(Count("showing interaction hints"), 0);
    EXPECT_FLOAT_EQ(Hint().Opacity(), 0);
    EXPECT_FLOAT_EQ(Get<render::Outline>("Wardrobe").OutlineWidth(), 0);
    Interact();
    EXPECT_TRUE(Get<MovementController>("Player").IsPlayerHidden());
}

TEST_F(InteractionTest, ATargetDestroyedWhileTargetedIsNoTarget) {
    Load(Interactable("Vase", {0, 1.68f, 2}, "A vase"));
    LookAt({0, 1.68f, 2});
    Frame();
    ASSERT_NE(Controller().CurrentInteractable(), nullptr);
    engine.scene().Destroy(&Object("Vase"));
    // Lets the destruction take effect and the look check run again, so that the controller is
    // asked after its target has really gone.
    Frame();
    EXPECT_EQ(Controller().CurrentInteractable(), nullptr);
    Interact();  // nothing to call, nothing carried
    Seconds(0.5);
    EXPECT_FLOAT_EQ(Hint().Opacity(), 0) << "the destroyed target's text goes with it";
    EXPECT_EQ(Count("interacted"), 0);
}

TEST_F(InteractionTest, AControllerWithoutTextOrInventoryWarnsOnceAndKeepsWorking) {
    // Expected warnings are registered before the load, since setting up the controller already
    // logs the first two. The third belongs to the pickup further down: this scene has no
    // SoundManager to supply the clip.
    ExpectWarning("InteractionController on 'Player': no Inventory on its object; it will carry nothing");
    ExpectWarning("InteractionController on 'Player': no interaction text configured; hints show no text");
    ExpectWarning("Sound effect not found: ItemPickup");
    // The fixture's player minus its inventory and text: a scene of its own.
    ASSERT_TRUE(world.Load(R"(
        {"name": "Player", "components": [{"type": "InteractionController"}], "children": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 1.68, 0], "components": [{"type": "Camera"}]}]},
        {"name": "Item", "position": [0, 1.68, 2], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
            {"type": "Rigidbody", "useGravity": false},
            {"type": "PickupItem", "_isInteractable": true, "_isPickable": true}]})"));
    Frame(2);
    auto& controller = Get<InteractionController>("Player");
    EXPECT_NE(controller.CurrentInteractable(), nullptr);
    // Called directly because this scene has no InputManager to turn a key into a press.
    controller.Interact();  // picks the item up with no inventory to hold it, and does not crash
    Frame();
    EXPECT_EQ(Count("showing interaction hints"), 1);
}

// The interact action on the keyboard, the gamepad, and the on-screen button that calls the input manager.
TEST(InteractAction, EveryInputOpensTheDoorItLooksAt) {
    // The first two strings are passed to the input as they are; "touch" is a marker that the
    // branch below turns into a press on the Use button.
    for (const char* press : {"key down e", "pad 0 down buttonSouth", "touch"}) {
        SCOPED_TRACE(press);
        InteractionWorld w;
        // The button is anchored to the bottom right corner, its centre 200 units in from both
        // edges. Its onPress entry calls SetInteractInputValue(true) on the Input object, so touch
        // takes the same way in as the other devices.
        w.Load(Interactable("Target", {0, 1.68f, 2}, "T") + R"(, {"name": "HUD", "components": [{"type": "Canvas"}],
            "children": [{"name": "Use", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                "anchoredPosition": [-200, 200], "sizeDelta": [150, 150]}, {"type": "Image"},
                {"type": "TouchButton", "onPress": [{"target": "Input", "component": "InputManager",
                    "method": "SetInteractInputValue", "arg": true}]}]}]})");
        // The gamepad has to be connected before it can send a button. It is added in the other
        // cases as well, where it stays idle.
        w.world.Input("pad 0 added");
        w.LookAt({0, 1.68f, 2});
        w.Frame();
        if (std::string(press) == "touch") w.world.Input("press HUD/Use for 0.05");
        else w.world.Input(press);
        w.Frame(3);
        // The key and the pad button are never released here, so a count of 1 after three frames
        // also shows that holding the input down does not repeat the interaction.
        EXPECT_EQ(w.Count("interacted"), 1);
    }
}

}  // namespace
}  // namespace ovelka::test

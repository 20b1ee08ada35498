// Double doors and the trigger behind them that slams them shut for good.
#include "InteractionFixture.h"

#include "interaction/DoorAutoClose.h"
#include "interaction/DoubleDoor.h"
#include "platform/core/Layers.h"

namespace ovelka::test {
namespace {

// Two wings hinged at the sides of a doorway 2 m ahead; the door's own trigger collider is what the look ray meets.
// Behind it a trigger that slams it, a crowbar on the floor and a hidden mission line.
std::string Gate(const std::string& fields = "") {
    // x is the hinge and cx shifts the collider away from it, so turning the wing swings it about
    // its outer edge. Left sits at -0.9 with its collider centred 0.45 further right and spans
    // -0.9 to 0; Right mirrors it and spans 0 to 0.9.
    auto wing = [](const char* name, float x, float cx) {
        return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
               R"(, 0, 0], "components": [{"type": "BoxCollider", "size": [0.9, 2.1, 0.05], "center": [)" +
               std::to_string(cx) + R"(, 1.05, 0]}]})";
    };
    // The gate's trigger collider is 0.2 deep against the wings' 0.05, so its near face at z 1.9
    // lies in front of theirs at 1.975 and the look ray reaches it first. The extra fields are
    // spliced into the DoubleDoor component and must start with a comma.
    return R"(, {"name": "Gate", "position": [0, 0, 2], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1.8, 2.1, 0.2], "center": [0, 1.05, 0]},
            {"type": "DoubleDoor", "_isInteractable": true, "_leftDoor": {"ref": "Left"}, "_rightDoor": {"ref": "Right"})" +
           fields + R"(}], "children": [)" + wing("Left", -0.9f, 0.45f) + ", " + wing("Right", 0.9f, -0.45f) + R"(]},
        {"name": "Trigger", "position": [0, 1, 4], "layer": "Ignore Raycast", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1.6, 2, 1]},
            {"type": "DoorAutoClose", "_door": {"ref": "Gate"}, "_crowBar": {"ref": "Crowbar"},
             "_missionText": {"ref": "Mission"}}]})" +
           Box("Crowbar", {0.5f, 0.1f, 1}, vec3(0.6f, 0.05f, 0.05f),
               R"(, {"type": "Rigidbody"}, {"type": "Crowbar", "_isInteractable": true, "_isPickable": true})") +
           R"(, {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
            {"name": "Mission", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";
}

class DoubleDoorTest : public InteractionTest {
public:
    // The frame between aiming and pressing lets the look check take up the new aim. This is a
    // plain press, so its effect depends on the door's state.
    void Open() {
        LookAt({0, 1.68f, 2});
        Frame();
        Interact();
    }
    // Degrees turned from the closed pose, without a sign: a turn of 90 either way reads the same.
    float Wing(const char* name) {
        const quat q = Object(name).transform().LocalRotation();
        return glm::degrees(glm::angle(q));
    }
    // Puts the player into the trigger; it fires at the next physics step.
    void WalkIntoTrigger() {
        // Sets the position outright, so the player does not pass through the gate on the way. The
        // trigger spans 3.5 to 4.5 in z.
        Object("Player").transform().SetPosition({0, 1.08f, 4});
        Frame();
    }
    int entered = 0;
    // PlayerEntered belongs to the class, not to one trigger, so the listener is tied to an object
    // of this scene. Call this after Load, which creates Input.
    void CountEntries() { DoorAutoClose::PlayerEntered.Add(&Object("Input"), [this] { ++entered; }); }
};

TEST_F(DoubleDoorTest, BothWingsSwingTogetherAndPressesWhileMovingAreDropped) {
    Load(Gate());
    Open();
    Seconds(0.1);
    Interact();  // still swinging
    Seconds(0.5);
    // Had the press at 0.1 s been taken, the door would be closed or closing by now.
    EXPECT_TRUE(Get<DoubleDoor>("Gate").IsOpen());
    EXPECT_NEAR(Wing("Gate/Left"), 90, 0.01f);
    EXPECT_NEAR(Wing("Gate/Right"), 90, 0.01f);
    // A quaternion's y is the sine of half the angle about y: for -90 degrees, sin(-45) = -0.7071.
    EXPECT_NEAR(Object("Gate/Left").transform().LocalRotation().y, -std::sqrt(0.5f), 1e-4f) << "the left wing turns the other way";
    EXPECT_EQ(Object("Gate").GetLayer(), layer::NotObstacle);
    Interact();
    Seconds(0.6);
    EXPECT_NEAR(Wing("Gate/Left"), 0, 0.01f);
    EXPECT_EQ(Object("Gate").GetLayer(), layer::Default);
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"DoorOpen", "DoorClose"}));
}

TEST_F(DoubleDoorTest, ALockedDoubleDoorRefusesWithoutFeedbackAndItsKeyOpensIt) {
    Load(Gate(R"(, "_isLocked": true, "_lockOpener": {"ref": "Key"})") +
         Box("Key", {-0.5f, 0.1f, 1}, vec3(0.2f),
             R"(, {"type": "Rigidbody"}, {"type": "PickupItem", "_isInteractable": true, "_isConsumable": true})"));
    Open();
    Open();
    Open();
    Seconds(0.6);
    EXPECT_FALSE(Get<DoubleDoor>("Gate").IsOpen());
    EXPECT_NEAR(Wing("Gate/Left"), 0, 0.01f);
    EXPECT_TRUE(Effects().empty());
    LookAt(Object("Key").transform().Position());
    Frame();
    Interact();
    Open();
    Seconds(0.6);
    EXPECT_TRUE(Get<DoubleDoor>("Gate").IsOpen());
    EXPECT_FALSE(Get<DoubleDoor>("Gate").IsLocked());
    EXPECT_NEAR(Wing("Gate/Left"), 90, 0.01f);
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"ItemPickup", "DoorOpen"}));
}

TEST(DoorAutoClose, TheTriggerSlamsTheDoorShutForGoodFromWhereverItStands) {
    struct Case {
        const char* name;
        double openFor;  // seconds since the door was opened; < 0: never opened
        int layer;
    };
    // 0.25 s catches the wings in mid-swing, 1 s finds them at rest. The layer is the one expected
    // after the slam: it stays as the trigger found it, so a door that was opened keeps
    // NotObstacle although its wings are shut.
    for (const Case& c : {Case{"half open", 0.25, layer::NotObstacle}, Case{"closed", -1, layer::Default},
                          Case{"open", 1, layer::NotObstacle}}) {
        SCOPED_TRACE(c.name);
        // testing::Test leaves TestBody pure virtual, so the fixture needs this override before it
        // can be created by hand. A new one per case provides a door that has not been slammed
        // yet.
        struct W : DoubleDoorTest {
            void TestBody() override {}
        } w;
        w.Load(Gate());
        w.CountEntries();
        if (c.openFor >= 0) {
            w.Open();
            w.Seconds(c.openFor);
        }
        const float before = w.Wing("Gate/Left");
        // 1 if the door was opened, 0 if not; also the index of the first sound the trigger
        // causes.
        const size_t sounds = w.Effects().size();
        w.WalkIntoTrigger();
        EXPECT_EQ(w.entered, 1);
        auto& door = w.Get<DoubleDoor>("Gate");
        EXPECT_FALSE(door.IsInteractable());
        w.Seconds(0.1);
        EXPECT_NEAR(w.Wing("Gate/Left"), 0, 0.01f) << "from " << before;
        EXPECT_NEAR(w.Wing("Gate/Right"), 0, 0.01f);
        EXPECT_EQ(w.Object("Gate").GetLayer(), c.layer);
        const auto effects = w.Effects();
        // Has to be an ASSERT: the lines below index two entries past the earlier sounds.
        ASSERT_EQ(effects.size(), sounds + 2);
        EXPECT_EQ(effects[sounds].effect, "DoorSlam");
        EXPECT_NEAR(glm::distance(effects[sounds].at, vec3(0, 0, 2)), 0, 1e-3f);
        EXPECT_EQ(effects[sounds + 1].effect, "PossessedLaugh");
        EXPECT_NEAR(glm::distance(effects[sounds + 1].at, vec3(0, 1, 4)), 0, 1e-3f);
        EXPECT_EQ(effects[sounds].gameTime, effects[sounds + 1].gameTime);
        EXPECT_EQ(w.engine.scene().Find("Trigger"), nullptr);
        w.Open();  // shut for good
        w.Seconds(0.6);
        EXPECT_NEAR(w.Wing("Gate/Left"), 0, 0.01f);
    }
}

TEST_F(DoubleDoorTest, OnlyThePlayerSpringsTheTriggerOnceAndTheCrowbarLeavesTheHand) {
    Load(Gate());
    CountEntries();
    LookAt(Object("Crowbar").transform().Position());
    Frame();
    Interact();
    ASSERT_NE(Hand().PickedItem(), nullptr);
    LookAt(kEye + vec3(0, 10, 0.1f));
    Frame();
    // A Ref reads as null once its object is destroyed, so it can still be compared after the
    // trigger has taken the crowbar away; a plain reference would dangle.
    const Ref<GameObject> crowbar = &Object("Crowbar");
    Seconds(0.1);
    EXPECT_EQ(entered, 0);

    // A box dropped into the trigger does nothing.
    ASSERT_TRUE(world.Load(R"({"name": "Bucket", "position": [0, 3, 4],
        "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "Rigidbody"}]})"));
    // The box needs under a second to fall 2.85 m to the floor, so by now it has entered the
    // trigger and come to rest there.
    Seconds(1.5);
    EXPECT_EQ(entered, 0);
    EXPECT_NE(engine.scene().Find("Trigger"), nullptr) << "still armed";

    WalkIntoTrigger();
    EXPECT_EQ(entered, 1);
    Frame();
    EXPECT_EQ(crowbar, nullptr);
    EXPECT_EQ(Hand().PickedItem(), nullptr);
    Object("Player").transform().SetPosition({0, 1.08f, 6});
    Seconds(0.2);
    WalkIntoTrigger();
    EXPECT_EQ(entered, 1);
}

TEST_F(DoubleDoorTest, TheMissionLineAppearsASecondAfterTheSlamAndFadesOutTwoSecondsLater) {
    Load(Gate());
    ui::Text* mission = nullptr;
    // The true includes inactive objects, which the mission line still is; the name tells it from
    // the fixture's Hint text.
    for (ui::Text* t : engine.scene().FindObjectsOfType<ui::Text>(true))
        if (t->gameObject().Name() == "Mission") mission = t;
    ASSERT_NE(mission, nullptr);
    WalkIntoTrigger();
    // Times from the slam: hidden at 0.95 s, shown at 1.05 with the fade barely begun, full at
    // 2.05, still full at 2.95 just before the hold ends at 3, and transparent at 4.15.
    Seconds(0.95);
    EXPECT_FALSE(mission->gameObject().ActiveSelf());
    Seconds(0.1);
    EXPECT_TRUE(mission->gameObject().ActiveSelf());
    EXPECT_LT(mission->Opacity(), 0.05f);
    Seconds(1);
    EXPECT_NEAR(mission->Opacity(), 0.3f, 1e-3f) << "faded in over 1 s";
    Seconds(0.9);
    EXPECT_NEAR(mission->Opacity(), 0.3f, 1e-3f) << "held for 2 s from the start of the fade in";
    Seconds(1.2);
    EXPECT_NEAR(mission->Opacity(), 0, 1e-3f);
    EXPECT_TRUE(mission->gameObject().ActiveSelf()) << "transparent, not deactivated";
}

TEST_F(DoubleDoorTest, PlayerEnteredSkipsListenersWhoseOwnersAreGone) {
    Load(Gate());
    int gone = 0;
    CountEntries();
    DoorAutoClose::PlayerEntered.Add(&Object("Crowbar"), [&gone] { ++gone; });
    // The frame after Destroy lets the removal take effect before the event is raised. The
    // trigger's own _crowBar reference is gone too, and entering must still work.
    engine.scene().Destroy(&Object("Crowbar"));
    Frame();
    WalkIntoTrigger();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(gone, 0);
}

}  // namespace
}  // namespace ovelka::test

// Doors, drawers and hiding spots as the player meets them: poses, sounds and where they sound, keys, the hiding
// place and the way out.
#include "InteractionFixture.h"

#include "interaction/Door.h"
#include "interaction/Drawer.h"

namespace ovelka::test {
namespace {

// A door in a frame 1.5 m ahead, hinged on its left side, closed facing the player.
std::string DoorAt(const std::string& fields, const std::string& more = "") {
    // The text begins with a comma because it is appended to objects already in the scene. The
    // door's pivot lies at world x -0.45 and its collider is centred 0.45 further on, so the
    // closed leaf spans x -0.45 to 0.45 and y 0 to 2.1. Extra fields must begin with a comma as
    // well.
    return R"(, {"name": "Hinge", "position": [0, 0, 1.5], "children": [{"name": "Door", "position": [-0.45, 0, 0],
        "components": [{"type": "BoxCollider", "size": [0.9, 2.1, 0.05], "center": [0.45, 1.05, 0]},
                       {"type": "Door", "_isInteractable": true, "_interactionDescription": "Locked")" +
           fields + "}]}]}" + more;
}

// Takes the collider's centre through the door's current transform, so the point follows the leaf
// as it swings. With the door closed it is (0, 1.05, 1.5).
vec3 LeafCenter(InteractionTest& t) { return t.Object("Hinge/Door").transform().TransformPoint({0.45f, 1.05f, 0}); }

// Gives the size of the rotation without its axis or direction, so a swing to either side reads as
// 90.
float DoorYaw(InteractionTest& t) {
    return glm::degrees(glm::angle(t.Object("Hinge/Door").transform().LocalRotation()));
}

class DoorTest : public InteractionTest {
public:
    // Aims at a point on the closed leaf, then runs a frame so that the new view counts before a
    // press follows. Once the door is open, the leaf no longer covers this point.
    void AimAtDoor() {
        LookAt({0, 1.68f, 1.5f});
        Frame();
    }
};

TEST_F(DoorTest, OpensAndClosesWithItsSoundsAtTheDoor) {
    Load(DoorAt(R"(, "_openSound": "DoorHorrorOpen")"));
    AimAtDoor();
    Interact();
    Seconds(1);
    EXPECT_NEAR(DoorYaw(*this), 90, 0.01f);
    EXPECT_TRUE(Get<Door>("Hinge/Door").IsOpen());
    // Called directly because the open leaf has swung away from where the player is looking.
    Get<Door>("Hinge/Door").OnInteract();
    Seconds(1);
    EXPECT_NEAR(DoorYaw(*this), 0, 0.01f);
    // Only the opening sound was configured, so closing falls back to DoorClose.
    ASSERT_EQ(EffectNames(), (std::vector<std::string>{"DoorHorrorOpen", "DoorClose"}));
    // The expected place is the door's pivot at the hinge side, not the middle of the leaf.
    for (auto& e : Effects()) EXPECT_NEAR(glm::distance(e.at, vec3(-0.45f, 0, 1.5f)), 0, 1e-3f);
}

TEST_F(DoorTest, APressMidSwingTurnsTheDoorBackFromWhereItStandsOverTheFullDuration) {
    Load(DoorAt(""));
    AimAtDoor();
    Interact();
    Seconds(0.4);
    // The checks allow a wide range because only a position strictly between the ends matters, not
    // the exact course of the swing.
    const float partway = DoorYaw(*this);
    ASSERT_GT(partway, 20);
    ASSERT_LT(partway, 85);
    Get<Door>("Hinge/Door").OnInteract();
    EXPECT_NEAR(DoorYaw(*this), partway, 1e-3f) << "no jump to either end";
    // A return that took only the 0.4 seconds already swung would be finished by now. The door
    // must still be on its way here and closed after 1.1 seconds in total.
    Seconds(0.5);
    EXPECT_GT(DoorYaw(*this), 1) << "a full second back, from wherever it was";
    Seconds(0.6);
    EXPECT_NEAR(DoorYaw(*this), 0, 0.01f);
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"DoorOpen", "DoorClose"}));
}

// A refused attempt leaves the flag as it was: after any number of them the key opens the door, and the press after
// that closes it.
TEST(DoorLock, RefusedAttemptsLeaveTheDoorClosedAndTheKeyOpensIt) {
    for (int refused : {1, 2, 3}) {
        SCOPED_TRACE(refused);
        // Each count of refusals needs a fresh world, since the round ends with the door unlocked
        // and the key collected.
        InteractionWorld w;
        w.Load(DoorAt(R"(, "_isLocked": true, "_lockOpener": {"ref": "Key"})",
                      Box("Key", {0.6f, 0.1f, 1}, vec3(0.2f),
                          R"(, {"type": "Rigidbody"}, {"type": "PickupItem", "_isInteractable": true,
                                "_isConsumable": true})")));
        w.LookAt({0, 1.68f, 1.5f});
        w.Frame();
        for (int i = 0; i < refused; ++i) w.Interact();
        w.Seconds(1);
        auto& door = w.Get<Door>("Hinge/Door");
        EXPECT_FALSE(door.IsOpen());
        EXPECT_TRUE(door.IsLocked());
        EXPECT_NEAR(DoorYaw(w), 0, 0.01f);
        EXPECT_TRUE(w.Effects().empty()) << "no feedback";

        GameObject& key = w.Object("Key");
        w.LookAt(key.transform().Position());
        w.Frame();
        w.Interact();
        w.LookAt({0, 1.68f, 1.5f});
        w.Frame();
        // A single press with the key in hand both unlocks and opens the door; no second one is
        // needed.
        w.Interact();
        w.Seconds(1);
        EXPECT_TRUE(door.IsOpen());
        EXPECT_FALSE(door.IsLocked());
        // The configured text "Locked" has to disappear together with the lock.
        EXPECT_EQ(door.InteractionDescription(), "");
        EXPECT_NEAR(DoorYaw(w), 90, 0.01f);
        EXPECT_TRUE(w.Hand().HasItem(&key)) << "the key stays collected";
        w.LookAt(LeafCenter(w));  // the open leaf stands aside now
        w.Frame();
        w.Interact();
        w.Seconds(1);
        EXPECT_NEAR(DoorYaw(w), 0, 0.01f);
        // The list covers the whole round, so it also shows that the refused presses added no
        // sound.
        EXPECT_EQ(w.EffectNames(), (std::vector<std::string>{"ItemPickup", "DoorOpen", "DoorClose"}));
    }
}

TEST_F(DoorTest, ADoorConfiguredOpenButStandingClosedFirstPlaysItsCloseSound) {
    // The flag says open while the door's rotation is that of a closed one. The first press flips
    // the flag to closed, so the close sound plays and the angle stays at 0.
    Load(DoorAt(R"(, "_isOpen": true)"));
    AimAtDoor();
    Interact();
    Seconds(1);
    EXPECT_NEAR(DoorYaw(*this), 0, 0.01f);
    EXPECT_EQ(EffectNames(), std::vector<std::string>{"DoorClose"});
}

TEST_F(DoorTest, ADoorWithoutColliderWarnsOnceAndWorks) {
    // Announced before the load, so the warning is already expected whenever the door gives it.
    ExpectWarning("No Collider component found on 'Door'. The door won't have collision managed during animation.");
    Load(R"(, {"name": "Door", "position": [0, 1.05, 1.5], "components": [{"type": "Door", "_isInteractable": true}]})");
    Get<Door>("Door").OnInteract();
    Seconds(1);
    EXPECT_TRUE(Get<Door>("Door").IsOpen());
}

TEST_F(InteractionTest, ADrawerSlidesOnlyAlongItsParentsXAndPlaysItsOwnClips) {
    // The 9s in the open position must be ignored: only x goes from 0.1 to 0.5, while y and z stay
    // at 0.2 and 0.3. The chest is turned by 90 degrees to show that the slide follows the
    // parent's axis, not the world's.
    Load(R"(, {"name": "Chest", "position": [0, 0.8, 1.2], "rotation": [0, 90, 0], "children": [
        {"name": "Drawer", "position": [0.1, 0.2, 0.3], "components": [{"type": "BoxCollider", "size": [0.5, 0.2, 0.5]},
            {"type": "AudioSource", "playOnAwake": false},
            {"type": "Drawer", "_isInteractable": true, "_openPosition": [0.5, 9, 9],
             "_openSound": "audio/effects/AlmirahMetalOpen_0.ogg", "_closeSound": "audio/effects/AlmirahMetalClose.ogg"}]}]})");
    auto& drawer = Get<Drawer>("Chest/Drawer");
    Transform& t = drawer.transform();
    drawer.OnInteract();
    Seconds(0.3);
    EXPECT_NEAR(glm::distance(t.LocalPosition(), vec3(0.5f, 0.2f, 0.3f)), 0, 1e-4f);
    EXPECT_TRUE(drawer.IsOpen());
    drawer.OnInteract();
    // Short enough to catch the drawer before it has closed, so the next press reverses it on the
    // way.
    Seconds(0.1);
    drawer.OnInteract();  // back out again from part way
    Seconds(0.3);
    EXPECT_NEAR(glm::distance(t.LocalPosition(), vec3(0.5f, 0.2f, 0.3f)), 0, 1e-4f);
    drawer.OnInteract();
    Seconds(0.3);
    EXPECT_NEAR(glm::distance(t.LocalPosition(), vec3(0.1f, 0.2f, 0.3f)), 0, 1e-4f);
    std::vector<std::string> clips;
    // Picks out what the drawer's own source played. Four presses must give four clips, the
    // interrupted closing included.
    for (const PlayRecord& r : world.Plays())
        if (r.objectName == "Drawer") clips.emplace_back(r.clip);
    EXPECT_EQ(clips, (std::vector<std::string>{"audio/effects/AlmirahMetalOpen_0.ogg", "audio/effects/AlmirahMetalClose.ogg",
                                              "audio/effects/AlmirahMetalOpen_0.ogg", "audio/effects/AlmirahMetalClose.ogg"}));
}

TEST(HidingSpot, HidesAtTheHidingPointAndLetsOutAlongWorldZ) {
    // The factor scales the way out along z from the hiding point at 3: 1 leads to 4.5, -1 to 1.5,
    // and 0 leaves the player at 3.
    for (float factor : {1.0f, -1.0f, 0.0f}) {
        SCOPED_TRACE(factor);
        InteractionWorld w;
        // The hiding point is at x 2 and the wardrobe at x -3, so the position shows which of the
        // two was used. The player's rotation of 180 must not turn the way out round.
        w.Load(Box("Wardrobe", {-3, 1, 3}, vec3(1, 2, 0.6f), R"(, {"type": "HidingSpot", "_isInteractable": true,
                    "_hidingTransform": {"ref": "Inside"}, "_playerRotation": 180, "_unhidePosition": 1.5,
                    "_directionFactor": )" + std::to_string(factor) + "}") +
               R"(, {"name": "Inside", "position": [2, 1.08, 3]})");
        auto& spot = w.Get<InteractionBase>("Wardrobe");
        auto& player = w.Get<MovementController>("Player");
        Transform& body = w.Object("Player").transform();
        spot.OnInteract();
        w.Seconds(0.5);
        EXPECT_TRUE(player.IsPlayerHidden());
        EXPECT_NEAR(body.Position().x, 2, 0.01f);
        EXPECT_NEAR(body.Position().z, 3, 0.01f);
        spot.OnInteract();
        w.Seconds(0.5);
        EXPECT_FALSE(player.IsPlayerHidden());
        EXPECT_NEAR(body.Position().x, 2, 0.01f);
        EXPECT_NEAR(body.Position().z, 3 + 1.5f * factor, 0.01f);
    }
}

}  // namespace
}  // namespace ovelka::test

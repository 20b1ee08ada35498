#include <algorithm>

#include "PhysicsFixture.h"

namespace ovelka::test {
namespace {

using Events = std::vector<std::string>;

size_t Count(const Events& events, const std::string& line) { return size_t(std::count(events.begin(), events.end(), line)); }

class ContactTest : public PhysicsTest {
protected:
    // Walks the controller by step per frame for frames frames, pressed to the ground.
    void Walk(CharacterController& c, vec3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            c.Move(step + vec3(0, -0.02f, 0));
            world.Frames(1);
        }
    }
};

TEST_F(ContactTest, TriggerEnterAndExitReachEveryEnabledBehaviourOfBothObjects) {
    GameObject& zone = Box("Zone", {0, 0, 0}, vec3(2), true);
    Record(zone);
    Record(zone);
    Record(zone).SetEnabled(false);
    GameObject& cart = Box("Cart", {-5, 0, 0}, vec3(1));
    cart.AddComponent<Rigidbody>()->SetIsKinematic(true);
    Record(cart);
    for (int i = 0; i <= 50; ++i) {  // a kinematic body follows its transform through the volume
        cart.transform().SetPosition({-5 + 0.2f * float(i), 0, 0});
        world.Frames(1);
    }
    EXPECT_EQ(events, (Events{"Zone enter Cart", "Zone enter Cart", "Cart enter Zone", "Zone exit Cart",
                              "Zone exit Cart", "Cart exit Zone"}));
}

TEST_F(ContactTest, ALandingBodyGivesOneCollisionEnterToEachSide) {
    Record(Floor());
    Rigidbody& box = BoxBody("Box", {0, 2, 0});
    Recorder& boxSide = Record(box.gameObject());
    world.Seconds(1);
    EXPECT_EQ(Count(events, "Floor hit Box"), 1u);
    EXPECT_EQ(Count(events, "Box hit Floor"), 1u);
    const Collision& c = boxSide.lastCollision;
    EXPECT_EQ(&c.gameObject(), world.scene().Find("Floor"));
    EXPECT_EQ(c.rigidbody(), nullptr);
    EXPECT_NEAR(c.normal.y, 1, 1e-3f);            // from the floor toward the box
    EXPECT_NEAR(c.point.y, 0, 0.05f);              // halfway into the first step's overlap
    EXPECT_GT(c.relativeVelocity.y, 3);           // it fell about 1.5 units
    // Resting and then asleep, it stays in touch without further calls.
    world.Seconds(4);
    EXPECT_TRUE(box.IsSleeping());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ContactTest, AControllerEntersAndLeavesATriggerVolume) {
    Floor();
    Record(Box("Zone", {0, 1, 0}, {1, 2, 1}, true));
    CharacterController& player = Controller("Player", {-3, 1.1f, 0});
    Record(player.gameObject());
    Walk(player, {0.1f, 0, 0}, 60);
    EXPECT_EQ(events, (Events{"Player hit Floor", "Zone enter Player", "Player enter Zone", "Zone exit Player",
                              "Player exit Zone"}));
    EXPECT_GT(player.transform().Position().x, 2.5f);
}

TEST_F(ContactTest, AControllerTouchingAWallOrABodyGivesCollisionEnterOnce) {
    Record(Floor());
    Record(Box("Wall", {2, 1, 0}, {1, 2, 4}));
    Rigidbody& crate = BoxBody("Crate", {0, 0.5f, 3}, vec3(1), 50);
    Record(crate.gameObject());
    world.Seconds(0.5);  // the crate settles
    events.clear();
    CharacterController& player = Controller("Player", {0, 1.1f, 0});
    Record(player.gameObject());
    Walk(player, {0.1f, 0, 0}, 30);  // presses into the wall for most of the frames
    EXPECT_EQ(Count(events, "Wall hit Player"), 1u);
    EXPECT_EQ(Count(events, "Player hit Wall"), 1u);
    EXPECT_EQ(Count(events, "Floor hit Player"), 1u);
    Walk(player, {-0.1f, 0, 0}, 10);
    Walk(player, {0.1f, 0, 0}, 15);
    EXPECT_EQ(Count(events, "Wall hit Player"), 2u);
    EXPECT_EQ(Count(events, "Floor hit Player"), 1u);  // it never left the floor

    player.transform().SetPosition({0, 1.1f, 1.5f});
    Walk(player, {0, 0, 0.1f}, 10);
    EXPECT_EQ(Count(events, "Crate hit Player"), 1u);
    EXPECT_LT(player.transform().Position().z, 2.0f);  // a controller does not push through bodies
}

TEST_F(ContactTest, LayersThatIgnoreEachOtherPassThroughWithoutCallbacks) {
    Record(Floor());
    physics.IgnoreLayerCollision(layer::PickedItem, layer::Default);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(layer::Default, layer::PickedItem));
    Rigidbody& ghostly = BoxBody("Item", {0, 1, 0});
    ghostly.gameObject().SetLayer(layer::PickedItem);
    CharacterController& player = Controller("Player", {0, 1.1f, 4});
    player.gameObject().SetLayer(layer::PickedItem);
    Walk(player, {0, -0.1f, 0}, 10);  // no floor for this layer
    world.Seconds(1);
    EXPECT_LT(ghostly.transform().Position().y, -3);
    EXPECT_NEAR(player.transform().Position().y, -0.1f, 1e-3f);
    EXPECT_TRUE(events.empty());

    // Colliding again, a new body on that layer lands.
    physics.IgnoreLayerCollision(layer::PickedItem, layer::Default, false);
    Rigidbody& solid = BoxBody("Other", {5, 1, 0});
    solid.gameObject().SetLayer(layer::PickedItem);
    world.Seconds(1);
    EXPECT_NEAR(solid.transform().Position().y, 0.5f, 0.05f);
    EXPECT_EQ(Count(events, "Floor hit Other"), 1u);
    physics.IgnoreLayerCollision(40, 0);
    world.ExpectLog(LogLevel::Error, "IgnoreLayerCollision: layers are numbered 0 to 31, got 40 and 0; nothing changed");
}

// Destroys its own object on contact, as a noise maker does.
struct OneShot : Behaviour {
    int* calls = nullptr;
    void OnCollisionEnter(const Collision&) override {
        ++*calls;
        gameObject().scene().Destroy(&gameObject());
    }
};

// Switches the other collider's object off.
struct Switcher : Behaviour {
    void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
};

TEST_F(ContactTest, CallbacksMayDestroyAndDeactivateWhatTheyTouch) {
    Floor();
    int bellCalls = 0;
    Box("Bell", {0, 0.25f, 0}, vec3(0.5f)).AddComponent<OneShot>()->calls = &bellCalls;
    BoxBody("Ball", {0, 2, 0}, vec3(0.4f));
    GameObject& gate = Box("Gate", {5, 1, 0}, vec3(1), true);
    gate.AddComponent<Switcher>();
    Record(gate);
    Rigidbody& dropped = BoxBody("Dropped", {5, 3, 0}, vec3(0.4f));
    Record(dropped.gameObject());
    world.Seconds(1);
    EXPECT_EQ(bellCalls, 1);
    EXPECT_EQ(world.scene().Find("Bell"), nullptr);  // gone, with its collider
    EXPECT_FALSE(dropped.gameObject().ActiveInHierarchy());
    // The switcher came first; the pair ended with the deactivation, without an exit.
    EXPECT_EQ(events, (Events{"Gate enter Dropped"}));
    // Active again inside the volume: a new enter.
    dropped.transform().SetPosition({5, 1, 0});
    dropped.SetUseGravity(false);
    gate.GetComponent<Switcher>()->SetEnabled(false);
    dropped.gameObject().SetActive(true);
    world.Frames(2);
    EXPECT_EQ(events, (Events{"Gate enter Dropped", "Gate enter Dropped", "Dropped enter Gate"}));
}

TEST_F(ContactTest, ABodyWhoseColliderBecomesATriggerFallsThroughAndReportsTriggers) {
    Record(Floor());
    Rigidbody& item = BoxBody("Item", {0, 0.5f, 0});
    Record(item.gameObject());
    world.Seconds(0.5);
    EXPECT_NEAR(item.transform().Position().y, 0.5f, 0.02f);
    events.clear();
    item.GetComponent<BoxCollider>()->SetIsTrigger(true);
    world.Seconds(1);
    EXPECT_LT(item.transform().Position().y, -1);
    EXPECT_EQ(events, (Events{"Item enter Floor", "Floor enter Item", "Item exit Floor", "Floor exit Item"}));
}

}  // namespace
}  // namespace ovelka::test

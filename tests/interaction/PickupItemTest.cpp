// Carrying, dropping, swapping and collecting items, as the hand and the set of collected objects show them.
#include "InteractionFixture.h"

#include "platform/core/Layers.h"

namespace ovelka::test {
namespace {

// A 0.3 m item resting on the floor, 2 m ahead of the player and below the eye.
std::string Item(const std::string& name, float x, const std::string& type = "PickupItem",
                 const std::string& fields = R"(, "_isPickable": true)") {
    // y 0.15 is half the height, which puts the underside on the floor at 0. Passing fields
    // replaces the default, so a caller who wants a pickable item with more settings has to repeat
    // _isPickable.
    return Box(name, {x, 0.15f, 2}, vec3(0.3f), R"(, {"type": "Rigidbody"}, {"type": ")" + type +
                                                    R"(", "_isInteractable": true)" + fields + "}");
}

// Counts ItemPicked with a listener owned by an object of the scene.
struct PickCounter {
    // The listener keeps a pointer to this counter, so the counter must not be copied or moved and
    // has to live as long as items may be picked. Create it after Load, which makes Input.
    explicit PickCounter(InteractionTest& t) {
        GameObject& owner = t.Object("Input");
        PickupItem::ItemPicked.Add(&owner, [this](PickupItem* item) { picked.push_back(item->gameObject().Name()); });
    }
    // In the order of picking, with repeats kept, so an event raised twice would show.
    std::vector<std::string> picked;
};

class PickupTest : public InteractionTest {
public:
    void PickUp(const char* name) {
        LookAt(Object(name).transform().Position());
        Frame();
        Interact();
    }
    // With no target, the next press drops the carried item instead of using something. The 0.1 in
    // z keeps the look off the exact vertical, which has no heading.
    void LookAtNothing() {
        LookAt(kEye + vec3(0, 10, 0.1f));
        Frame();
    }
};

TEST_F(PickupTest, APickedItemSitsInFrontOfTheCameraOnItsOwnLayerAsATrigger) {
    Load(Item("Bottle", 0, "PickupItem", R"(, "_isPickable": true, "_holdRotationOffset": [0, 30, 0])"));
    auto& rb = Get<Rigidbody>("Bottle");
    EXPECT_EQ(int(rb.Constraints()), 122) << "resting: it may only move up and down";
    // Taken before the pick, because afterwards the item hangs from the camera and its old place
    // is lost.
    const vec3 before = Object("Bottle").transform().Position();
    PickCounter counter(*this);
    PickUp("Bottle");

    Transform& item = Object("Bottle").transform();
    EXPECT_EQ(item.Parent(), camera);
    EXPECT_NEAR(glm::distance(item.LocalPosition(), vec3(0, -0.5f, 1.5f)), 0, 1e-5f);
    // Multiplying by the inverse of the expected rotation leaves the difference between the two;
    // its angle is 0 when they agree.
    EXPECT_NEAR(glm::angle(item.LocalRotation() * glm::inverse(FromEuler({0, 30, 0}))), 0, 1e-4f);
    EXPECT_EQ(Object("Bottle").GetLayer(), layer::PickedItem);
    // As a trigger the carried item does not push against what it touches, and as a kinematic body
    // it follows the camera instead of gravity.
    EXPECT_TRUE(Get<Collider>("Bottle").IsTrigger());
    EXPECT_TRUE(rb.IsKinematic());
    EXPECT_EQ(Hand().PickedItem(), &Get<PickupItem>("Bottle"));
    EXPECT_TRUE(Get<PickupItem>("Bottle").Picked());
    EXPECT_EQ(counter.picked, std::vector<std::string>{"Bottle"});
    ASSERT_EQ(EffectNames(), std::vector<std::string>{"ItemPickup"});
    EXPECT_NEAR(glm::distance(Effects()[0].at, before), 0, 1e-4f) << "the pickup sounds where the item lay";
    EXPECT_EQ(Hint().GetText(), "");
    EXPECT_EQ(Controller().CurrentInteractable(), nullptr);
}

TEST_F(PickupTest, ADroppedItemRisesThenFallsFreelyToTheFloor) {
    Load(Item("Bottle", 0));
    PickUp("Bottle");
    LookAtNothing();
    // Read after the look upwards, since the item turns with the camera: 1.5 m ahead of the eye
    // now means a height of about 3.2 m.
    const vec3 held = Object("Bottle").transform().Position();
    Interact();
    Transform& item = Object("Bottle").transform();
    auto& rb = Get<Rigidbody>("Bottle");
    EXPECT_EQ(item.Parent(), nullptr);
    EXPECT_EQ(Object("Bottle").GetLayer(), layer::Default);
    EXPECT_FALSE(Get<Collider>("Bottle").IsTrigger());
    EXPECT_FALSE(rb.IsKinematic());
    EXPECT_EQ(int(rb.Constraints()), 0);
    EXPECT_EQ(Hand().PickedItem(), nullptr);
    EXPECT_FALSE(Get<PickupItem>("Bottle").Picked());
    // Interact runs two frames, so the fall has already begun; the limit of 1.0 leaves room for
    // that below the full 1.3.
    EXPECT_GT(item.Position().y, held.y + 1.0f) << "1.3 up from where it was held, then falling";
    EXPECT_NEAR(item.Position().x, held.x, 0.02f) << "straight up";
    // From about 4.5 m the fall lasts roughly a second, and the rest is time to settle.
    Seconds(3);
    EXPECT_NEAR(item.Position().y, 0.15f, 0.05f) << "at rest on the floor";
    EXPECT_TRUE(rb.IsSleeping() || glm::length(rb.Velocity()) < 0.05f);
    // Dropping plays the same clip as picking up.
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"ItemPickup", "ItemPickup"}));
}

TEST_F(PickupTest, PickingASecondItemDropsTheFirstAndRaisesItemPickedOnce) {
    Load(Item("Bottle", -0.4f) + Item("Book", 0.4f, "Book"));
    PickUp("Bottle");
    // Added after the first pick, so the list holds just what the swap raises.
    PickCounter counter(*this);
    PickUp("Book");
    EXPECT_EQ(counter.picked, std::vector<std::string>{"Book"});
    EXPECT_EQ(Hand().PickedItem(), &Get<PickupItem>("Book"));
    EXPECT_EQ(Object("Book").transform().Parent(), camera);
    EXPECT_EQ(Object("Bottle").transform().Parent(), nullptr);
    EXPECT_EQ(int(Get<Rigidbody>("Bottle").Constraints()), 0) << "dropped, then its constraints cleared";
    EXPECT_FALSE(Get<Rigidbody>("Bottle").IsKinematic());
    EXPECT_EQ(Object("Bottle").GetLayer(), layer::Default);
}

TEST_F(PickupTest, CollectingAKeyKeepsTheCarriedItemInTheHand) {
    Load(Item("Bottle", -0.4f) + Item("Key", 0.4f, "PickupItem", R"(, "_isConsumable": true)"));
    GameObject& key = Object("Key");
    PickUp("Bottle");
    PickUp("Key");
    EXPECT_EQ(Hand().PickedItem(), &Get<PickupItem>("Bottle"));
    EXPECT_EQ(Object("Bottle").transform().Parent(), camera);
    EXPECT_FALSE(key.ActiveSelf());
    // HasItem answers for collected things: the key counts, while the bottle that is merely
    // carried does not.
    EXPECT_TRUE(Hand().HasItem(&key));
    EXPECT_FALSE(Hand().HasItem(&Object("Bottle")));
    // One sound for the bottle and one for the key. Had the bottle been dropped on the way, a
    // third would be here.
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"ItemPickup", "ItemPickup"}));
    Frame();
    EXPECT_EQ(Controller().CurrentInteractable(), nullptr) << "the collected key no longer meets the ray";
}

TEST_F(PickupTest, PressingWithEmptyHandsAtNothingDoesNothing) {
    Load(Item("Bottle", 0));
    LookAtNothing();
    Interact();
    EXPECT_EQ(Hand().PickedItem(), nullptr);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(PickupTest, AnItemWithoutColliderOrBodyWarnsAndIsStillCarried) {
    ExpectWarning("PickupItem on 'Charm': no Rigidbody on its object; it will not fall when dropped");
    // Box supplies the collider that the look ray needs; the charm has no Rigidbody, so picking
    // and dropping must manage without one.
    Load(Box("Charm", {0, 0.15f, 2}, vec3(0.3f),
             R"(, {"type": "PickupItem", "_isInteractable": true, "_isPickable": true})"));
    PickUp("Charm");
    EXPECT_EQ(Object("Charm").transform().Parent(), camera);
    LookAtNothing();
    Interact();
    // Dropping still detaches the item from the camera, even with no body to let fall.
    EXPECT_EQ(Object("Charm").transform().Parent(), nullptr);
}

}  // namespace
}  // namespace ovelka::test

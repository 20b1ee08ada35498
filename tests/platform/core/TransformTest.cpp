/*
 * Checks the rotation conventions and the way transforms combine in a hierarchy. The Euler tests
 * work on plain quaternions, while the others build small object trees in a world and read back
 * poses, the list of changed transforms and the active state. Vectors are compared per component
 * with a tolerance, because the results pass through trigonometry and matrix or quaternion
 * products.
 */
#include <gtest/gtest.h>
#include "support/World.h"


using namespace ovelka;

namespace {

void ExpectNear(vec3 a, vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EulerConvention, YawTurnsForwardTowardRightAndPitchTurnsItDown) {
    ExpectNear(FromEuler({0, 90, 0}) * axis::Forward, axis::Right);
    ExpectNear(FromEuler({90, 0, 0}) * axis::Forward, -axis::Up);
    // Roll is applied first, then pitch, then yaw.
    const quat q = FromEuler({30, 40, 50});
    // In a quaternion product the rightmost factor acts first, so this turns by roll 50, then
    // pitch 30, then yaw 40.
    const quat composed = FromEuler({0, 40, 0}) * FromEuler({30, 0, 0}) * FromEuler({0, 0, 50});
    EXPECT_LT(AngleBetween(q, composed), 1e-3f);
}

TEST(EulerConvention, AnglesSurviveARoundTrip) {
    // The angles are expected back in the range from 0 up to 360, so a pitch of 350 must not
    // return as -10. Pitch stays off 90, where yaw and roll turn about the same axis and the three
    // angles are no longer unique.
    const vec3 cases[] = {{10, 20, 30}, {350, 5, 0}, {0, 270, 0}, {80, 190, 300}, {0, 0, 0}};
    for (vec3 e : cases) {
        SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
        ExpectNear(ToEuler(FromEuler(e)), e, 1e-2f);
    }
    // Straight down keeps its yaw.
    ExpectNear(FromEuler(ToEuler(FromEuler({90, 45, 0}))) * axis::Forward, FromEuler({90, 45, 0}) * axis::Forward);
}

class Transforms : public ::testing::Test {
protected:
    test::World world{{.services = app::service::None}};
};

TEST_F(Transforms, WorldPoseComposesParentsAndSetParentKeepsIt) {
    auto& parent = world.scene().CreateObject("P");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale(vec3(2));
    auto& child = world.scene().CreateObject("C", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by the 90 degree yaw to (2, 0,
    // 0) and moved by the parent's 10 to x = 12.
    ExpectNear(child.transform().Position(), {12, 0, 0});
    ExpectNear(child.transform().Forward(), axis::Right);

    // By default the world pose is kept, so the parent's scale of 2 moves into the child's local
    // scale.
    child.transform().SetParent(nullptr);
    ExpectNear(child.transform().Position(), {12, 0, 0});
    ExpectNear(child.transform().LocalScale(), vec3(2));
    // With false the local values are kept instead: the 12 that was a world position is now read
    // relative to the parent.
    child.transform().SetParent(&parent.transform(), false);
    ExpectNear(child.transform().LocalPosition(), {12, 0, 0});
    ExpectNear(parent.transform().InverseTransformPoint(parent.transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

// The engine's list of changed transforms, as the physics step takes it: each changed one once, none set to the
// value it had, none destroyed since.
TEST_F(Transforms, TheChangedListHoldsEachChangeOnceAndNothingDestroyed) {
    Transform& same = world.scene().CreateObject("Same").transform();
    Transform& moved = world.scene().CreateObject("Moved").transform();
    Transform& gone = world.scene().CreateObject("Gone").transform();
    same.SetPosition({1, 2, 3});
    same.SetEulerAngles({0, 30, 0});
    std::vector<Transform*> changed;
    // Takes away the changes made by the setup, so the second call reports only what follows. The
    // same vector is passed again without being cleared, and its old entries must not show up in
    // the result.
    world.engine().TakeChangedTransforms(changed);
    gone.SetLocalScale(vec3(2));
    same.SetPosition(same.Position());
    same.SetRotation(same.Rotation());
    same.SetLocalScale(same.LocalScale());
    // Two changes to one transform, which must still be listed once.
    moved.SetLocalPosition({0, 1, 0});
    moved.SetRotation(FromEuler({0, 90, 0}));
    world.scene().Destroy(&gone.gameObject());
    world.Frames();
    world.engine().TakeChangedTransforms(changed);
    EXPECT_EQ(changed, std::vector<Transform*>{&moved});
}

TEST_F(Transforms, ReparentingUnderAnInactiveObjectDisablesTheChild) {
    auto& hidden = world.scene().CreateObject("Hidden");
    hidden.SetActive(false);
    auto& item = world.scene().CreateObject("Item");
    item.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(item.ActiveInHierarchy());
    item.transform().SetParent(nullptr);
    // The item's own active flag was left alone; only its parent had made it inactive.
    EXPECT_TRUE(item.ActiveInHierarchy());
}

}  // namespace

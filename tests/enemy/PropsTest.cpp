// Ambient props and the simple pursuer: fan speeds, the chair's first swing, and the enemy that follows and faces the
// rigid-body rig.
#include "enemy/AmbientProps.h"
#include "support/World.h"

namespace ovelka::test {
namespace {

// Heading of the forward axis in degrees: 0 when it points along +z, 90 along +x. The y part is
// ignored, so a tilt leaves the result alone. atan2 jumps from 180 to -180, which is why callers
// that measure a turn must wrap the difference.
float Yaw(const Transform& t) {
    const vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(CeilingFan, SpeedTwoTurnsOnceEveryHalfSecondAndSpeedZeroStandsStill) {
    WorldOptions o;
    // At 100 frames a second each frame is 10 ms, so Frames(10) below is a tenth of a second.
    o.fps = 100;
    World world(o);
    ASSERT_TRUE(world.Load(R"(
        {"name": "Fast", "components": [{"type": "CeilingFan", "_fanSpeed": 2}]},
        {"name": "Still", "rotation": [0, 30, 0], "components": [{"type": "CeilingFan", "_fanSpeed": 0}]})"));
    world.Frames(1);
    EXPECT_FLOAT_EQ(world.Get<CeilingFan>("Fast").Duration(), 0.5f);
    EXPECT_TRUE(std::isinf(world.Get<CeilingFan>("Still").Duration()));
    const Transform& fast = world.Object("Fast").transform();
    const float start = Yaw(fast);
    // Two yaws differ by -360 to 360, so adding 720 keeps the argument of fmod positive and the
    // result in 0 to 360. At 720 degrees a second, 10 frames give 72, 25 give 180, and 60 give
    // 432, which wraps to 72 again.
    auto turned = [&] { return std::fmod(Yaw(fast) - start + 720.0f, 360.0f); };
    world.Frames(10);
    EXPECT_NEAR(turned(), 72, 1) << "a fifth of a turn in a tenth of a second, linear";
    world.Frames(15);
    EXPECT_NEAR(turned(), 180, 1);
    world.Frames(35);
    EXPECT_NEAR(turned(), 72, 1) << "on into the second turn, the same way";
    // The unmoving fan is given 30 degrees in the scene, so a reset to 0 would show up as well as
    // a turn.
    world.Seconds(2);
    EXPECT_NEAR(Yaw(world.Object("Still").transform()), 30, 1e-3);
}

TEST(RockingChair, AChairAtFiveDegreesSwingsTo20ThenToMinus20AndBack) {
    WorldOptions o;
    o.fps = 100;
    World world(o);
    ASSERT_TRUE(world.Load(R"(
        {"name": "Chair", "rotation": [5, 40, 0], "components": [{"type": "RockingChair"}]})"));
    const Transform& chair = world.Object("Chair").transform();
    // Tilt of the forward axis in degrees, positive when it points down. It depends on the height
    // of the unit vector alone, so the chair's yaw of 40 does not enter into it.
    auto pitch = [&] {
        const vec3 f = chair.Forward();
        return glm::degrees(std::asin(-f.y));
    };
    world.Frames(1);
    EXPECT_NEAR(pitch(), 5, 0.5);
    // The first swing takes two seconds, so this looks at its middle. The later checks fall at the
    // turning points, about 2, 4 and 6 s in.
    world.Seconds(1);
    EXPECT_GT(pitch(), 5) << "the first swing starts from the chair's own angle";
    world.Seconds(1);
    EXPECT_NEAR(pitch(), 20, 0.5);
    world.Seconds(2);
    EXPECT_NEAR(pitch(), -20, 0.5);
    world.Seconds(2);
    EXPECT_NEAR(pitch(), 20, 0.5) << "back, playing the sequence backward";
    EXPECT_NEAR(Yaw(chair), 40, 0.5) << "the yaw is kept";
}

// The game manager clears every tween on its first frame; props listed before it in the scene still keep turning.
TEST(AmbientProps, KeepMovingWhenTheGameManagerComesAfterThemInTheScene) {
    WorldOptions o;
    o.fps = 100;
    World world(o);
    ASSERT_TRUE(world.Load(R"(
        {"name": "Fan", "components": [{"type": "CeilingFan", "_fanSpeed": 1}]},
        {"name": "Chair", "components": [{"type": "RockingChair"}]},
        {"name": "GameManager", "components": [{"type": "GameManager"}]})"));
    const Transform& fan = world.Object("Fan").transform();
    const Transform& chair = world.Object("Chair").transform();
    world.Frames(1);
    // Read after the first frame, so only turning done once the manager has cleared the tweens is
    // counted. Speed 1 is 360 degrees a second, hence 90 in the quarter second.
    const float yaw = Yaw(fan);
    world.Seconds(0.25);
    EXPECT_NEAR(std::fmod(Yaw(fan) - yaw + 720.0f, 360.0f), 90, 2) << "the fan turns";
    world.Seconds(0.75);
    EXPECT_GT(glm::degrees(std::asin(-chair.Forward().y)), 5) << "the chair rocks";
}

TEST(Enemy, WalksTowardTheRigAndTurnsItsLocalXAxisToIt) {
    World world;
    ASSERT_TRUE(world.Load(R"(
        {"name": "Floor", "position": [0, -0.1, 0], "scale": [30, 0.2, 30], "components": [{"type": "BoxCollider"}]},
        {"name": "NavMesh", "components": [{"type": "NavMeshSurface"}]},
        {"name": "Rig", "position": [6, 1, 4], "components": [{"type": "Rigidbody"}, {"type": "CapsuleCollider"},
            {"type": "PhysicsFirstPersonController"}]},
        {"name": "Pursuer", "position": [-6, 0, -4], "components": [{"type": "NavMeshAgent", "_updateRotation": false},
            {"type": "Enemy", "_player": {"ref": "Rig"}}]})"));
    world.Seconds(1);
    const Transform& enemy = world.Object("Pursuer").transform();
    const vec3 rig = world.Object("Rig").transform().Position(), at = enemy.Position();
    EXPECT_GT(at.x, -5.5f) << "walking toward the rig";
    // The rig stands a metre higher than the pursuer's start, so the height is dropped before
    // comparing. A dot product above 0.999 allows about 2.5 degrees between the two directions.
    const vec3 toRig = glm::normalize(vec3(rig.x - at.x, 0, rig.z - at.z));
    EXPECT_GT(glm::dot(enemy.Right(), toRig), 0.999f) << "its +x faces the rig, horizontally";
}

}  // namespace
}  // namespace ovelka::test

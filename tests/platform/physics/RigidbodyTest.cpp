/*
 * Steps a small world and compares what a Rigidbody does with values worked out by hand. Each test
 * makes bodies with BoxBody, or with Box and AddComponent, changes their settings or pushes them,
 * advances time through world.Frames or world.Seconds, then reads velocity and transform back. The
 * expected numbers take a frame as one physics step of 0.02 s, so one second is 50 steps. Loops
 * over cases destroy their body and run a frame before the next one is made in the same place.
 */
#include "PhysicsFixture.h"

namespace ovelka::test {
namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FallsUnderGravityAndTheTransformFollows) {
    struct Case {
        bool useGravity;
        vec3 gravity;
        float velocityAfterOneSecond;
    };
    const Case cases[] = {{true, {0, -9.81f, 0}, -9.81f}, {false, {0, -9.81f, 0}, 0}, {true, {0, -2, 0}, -2}};
    for (const Case& c : cases) {
        physics.SetGravity(c.gravity);
        Rigidbody& rb = BoxBody("Box", {0, 10, 0});
        rb.SetUseGravity(c.useGravity);
        world.Seconds(1);
        // Velocity changes before position in a step, so the box falls a little further than the
        // continuous formula says: at -9.81 it ends at 10 - 5.0031 = 4.9969, while 10 - 4.905 =
        // 5.095 would fail.
        EXPECT_NEAR(rb.Velocity().y, c.velocityAfterOneSecond, 1e-3f);
        // 50 steps of semi-implicit Euler: y = 10 + g dt² (1 + 2 + ... + 50)
        EXPECT_NEAR(rb.transform().Position().y, 10 + c.velocityAfterOneSecond * 0.02f * 51 / 2, 1e-3f);
        EXPECT_EQ(rb.transform().Position(), rb.Position());
        world.scene().Destroy(&rb.gameObject());
        world.Frames(1);
    }
}

TEST_F(RigidbodyTest, ForceModesActAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        float mass;
        float velocityChange;  // of a push of 2 units along x, over one step
    };
    // Force and Impulse divide by mass, Force and Acceleration are scaled by the step. The 2 unit
    // push thus gives 0.02, 0.04, 1 and 2 m/s at mass 2, and the last case, an impulse on mass
    // 0.5, gives 4.
    const Case cases[] = {
        {ForceMode::Force, 2, 2.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 2, 2.0f * 0.02f},
        {ForceMode::Impulse, 2, 2.0f / 2},
        {ForceMode::VelocityChange, 2, 2.0f},
        {ForceMode::Impulse, 0.5f, 2.0f / 0.5f},
    };
    for (const Case& c : cases) {
        Rigidbody& rb = BoxBody("Box", {0, 0, 0}, vec3(1), c.mass);
        rb.SetUseGravity(false);
        rb.AddForce({2, 0, 0}, c.mode);
        world.Frames(1);
        EXPECT_NEAR(rb.Velocity().x, c.velocityChange, 1e-4f) << int(c.mode);
        world.Frames(1);  // a force acts for one step only
        EXPECT_NEAR(rb.Velocity().x, c.velocityChange, 1e-4f) << int(c.mode);
        world.scene().Destroy(&rb.gameObject());
        world.Frames(1);
    }
}

// Pushes its body down by its mass times the world's gravity every physics step.
struct ExtraGravity : Behaviour {
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        const float g = glm::length(PhysicsWorld::Find(engine())->Gravity());
        // Multiplying by the mass cancels the division by mass that a plain force undergoes, so
        // the body speeds up as gravity would make it, whatever it weighs.
        rb->AddForce(vec3(0, -1, 0) * g * rb->Mass());
    }
};

TEST_F(RigidbodyTest, AForceAddedEveryStepActsContinuously) {
    Rigidbody& rb = BoxBody("Box", {0, 0, 0}, vec3(1), 3);
    rb.gameObject().AddComponent<ExtraGravity>();
    world.Frames(1);  // its first frame: physics-step hooks run from the next step on
    // Taken after the lead-in frame, so that only the 50 steps with the hook running count: 9.81
    // from the world and 9.81 from the hook, 19.62 m/s in all.
    const float before = rb.Velocity().y;
    world.Seconds(1);
    EXPECT_NEAR(rb.Velocity().y - before, -2 * 9.81f, 1e-3f);  // as under double gravity
}

TEST_F(RigidbodyTest, ConstraintsHoldTheFrozenAxes) {
    using C = RigidbodyConstraints;
    // 122 is 2 + 8 + 16 + 32 + 64: movement along x and z and all rotation are frozen, and only
    // movement along y stays free.
    const C cases[] = {C::None, C::FreezePositionX, C::FreezePositionY | C::FreezeRotationZ, C::FreezeRotation,
                       C(122), C::FreezeAll};
    for (C constraints : cases) {
        Rigidbody& rb = BoxBody("Box", {1, 2, 3});
        rb.SetConstraints(constraints);
        // The push and the spin act on all three axes, so an axis that stands still does so
        // because of its constraint.
        rb.AddForce({1, 1, 1}, ForceMode::VelocityChange);
        rb.SetAngularVelocity({1, 1, 1});
        world.Frames(10);
        const vec3 p = rb.transform().Position(), w = rb.AngularVelocity();
        const vec3 start(1, 2, 3);
        const int bits = int(constraints);
        for (int axis = 0; axis < 3; ++axis) {
            // Position bits are 2, 4, 8 and rotation bits 16, 32, 64 for x, y, z, hence the shifts
            // by the axis index.
            const bool fixed = bits & (2 << axis), still = bits & (16 << axis);
            if (fixed) {
                // Compared exactly: a frozen axis may not drift even by a rounding error.
                EXPECT_EQ(p[axis], start[axis]) << bits << " axis " << axis;
            } else {
                EXPECT_NE(p[axis], start[axis]) << bits << " axis " << axis;
            }
            EXPECT_EQ(w[axis] == 0, still) << bits << " axis " << axis;
        }
        world.scene().Destroy(&rb.gameObject());
        world.Frames(1);
    }
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    Floor();
    Rigidbody& crate = BoxBody("Crate", {0, 0.5f, 0});
    GameObject& paddle = Box("Paddle", {-3, 0.5f, 0}, {0.5f, 1, 2});
    auto* kinematic = paddle.AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    world.Seconds(0.5);
    // Fifty moves of 0.06 m take the paddle from x = -3 to x = 0, where the crate started, so the
    // crate has to give way.
    for (int i = 1; i <= 50; ++i) {
        paddle.transform().SetPosition({-3 + 0.06f * float(i), 0.5f, 0});
        world.Frames(1);
        EXPECT_EQ(paddle.transform().Position().x, -3 + 0.06f * float(i));  // neither gravity nor the crate move it
    }
    // Nobody set this velocity: it comes from the transform's moves, 0.06 m / 0.02 s = 3 m/s.
    EXPECT_NEAR(kinematic->Velocity().x, 3, 1e-3f);
    EXPECT_GT(crate.transform().Position().x, 0.2f);
    EXPECT_GT(crate.transform().Position().x, paddle.transform().Position().x);

    // A kinematic body ignores forces; made dynamic it falls.
    kinematic->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    world.Frames(1);
    EXPECT_EQ(paddle.transform().Position().y, 0.5f);
    paddle.transform().SetPosition({-5, 3, 0});
    kinematic->SetIsKinematic(false);
    world.Seconds(1);
    // Falling 2.5 m takes about 0.71 s, so after one second the 1 m high paddle rests with its
    // centre 0.5 above the floor.
    EXPECT_NEAR(paddle.transform().Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, MovesTakeEffectAtTheNextStep) {
    GameObject& lift = Box("Lift", {0, 0, 0}, vec3(1));
    auto* kinematic = lift.AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    kinematic->MovePosition({0, 2, 0});
    kinematic->MoveRotation(FromEuler({0, 90, 0}));
    // The two calls above only record a target; the transform stays put until a step runs.
    EXPECT_EQ(lift.transform().Position(), vec3(0));
    world.Frames(1);
    EXPECT_NEAR(lift.transform().Position().y, 2, 1e-5f);
    EXPECT_NEAR(AngleBetween(lift.transform().Rotation(), FromEuler({0, 90, 0})), 0, 1e-2f);
    EXPECT_NEAR(kinematic->Velocity().y, 2 / 0.02f, 1e-2f);  // it travelled there during the step

    // The rigid-body rig: a dynamic body with frozen rotation, turned by MoveRotation, keeps its motion.
    Rigidbody& rig = BoxBody("Rig", {5, 0, 0});
    rig.SetUseGravity(false);
    rig.SetConstraints(RigidbodyConstraints::FreezeRotation);
    rig.SetVelocity({0, 0, 1});
    // Frozen rotation keeps the body from being spun by physics, yet an explicit MoveRotation
    // still turns it.
    rig.MoveRotation(FromEuler({0, 45, 0}));
    world.Frames(1);
    EXPECT_NEAR(AngleBetween(rig.transform().Rotation(), FromEuler({0, 45, 0})), 0, 1e-2f);
    EXPECT_NEAR(rig.Velocity().z, 1, 1e-4f);
    EXPECT_NEAR(rig.transform().Position().z, 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsADynamicBody) {
    Rigidbody& rb = BoxBody("Box", {0, 10, 0});
    world.Seconds(0.5);
    const float v = rb.Velocity().y;
    // The jump must not count as travel: 3 m in one step would be 150 m/s. Velocity gains just one
    // step of gravity.
    rb.transform().SetPosition({3, 20, 0});
    world.Frames(1);
    EXPECT_NEAR(rb.transform().Position().x, 3, 1e-5f);
    EXPECT_NEAR(rb.transform().Position().y, 20 + (v - 9.81f * 0.02f) * 0.02f, 1e-4f);  // the fall goes on
    EXPECT_NEAR(rb.Velocity().y, v - 9.81f * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, DragTakesItsShareEachStep) {
    Rigidbody& rb = BoxBody("Box", {0, 0, 0});
    rb.SetUseGravity(false);
    rb.SetDrag(1);
    rb.SetVelocity({10, 0, 0});
    world.Seconds(1);
    // Each step divides the speed by 1 + drag * 0.02 = 1.02, which leaves about 3.715. Multiplying
    // by 0.98 instead would give about 3.642, outside the tolerance.
    EXPECT_NEAR(rb.Velocity().x, 10 / std::pow(1.02f, 50.0f), 1e-2f);
}

TEST_F(RigidbodyTest, BadSettingsAreReportedAndLeftOut) {
    Rigidbody& rb = BoxBody("Crate", {0, 0, 0}, vec3(1), 2);
    rb.SetDrag(0.5f);
    rb.SetConstraints(RigidbodyConstraints::FreezePositionX);
    rb.SetMass(0);
    rb.SetDrag(-1);
    // NaN makes every ordering comparison false, so a plain "below zero" test would let it
    // through.
    rb.SetAngularDrag(std::nanf(""));
    rb.SetConstraints(RigidbodyConstraints(1 | 2 | 128));
    EXPECT_EQ(rb.Mass(), 2);
    EXPECT_EQ(rb.Drag(), 0.5f);
    EXPECT_EQ(rb.AngularDrag(), 0.05f);
    EXPECT_EQ(rb.Constraints(), RigidbodyConstraints::FreezePositionX);
    const char* messages[] = {
        "Rigidbody on 'Crate': mass 0.000000 is out of range; it stays as it was",
        "Rigidbody on 'Crate': drag -1.000000 is out of range; it stays as it was",
        "Rigidbody on 'Crate': angular drag nan is out of range; it stays as it was",
        "Rigidbody on 'Crate': constraints 131 is out of range; it stays as it was",
    };
    for (const char* m : messages) {
        EXPECT_TRUE(world.log().Contains(LogLevel::Error, m)) << m;
        world.ExpectLog(LogLevel::Error, m);
    }
}

}  // namespace
}  // namespace ovelka::test

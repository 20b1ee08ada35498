/*
 * Measures the pull of GravityModifier as the velocity a ball gains over a fixed number of physics
 * steps. A second ball, named in the modifier's configuration, falls beside it as a control and
 * must gain from plain gravity alone. The last test changes the multiplier through the type
 * registry, the way a scene event would.
 */
#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "platform/core/TypeBuilder.h"
#include "player/GravityModifier.h"

namespace ovelka::test {
namespace {

// A falling ball with the modifier, and another ball that its configured body names.
std::string FallingJson(float mass, float multiplier) {
    // The modifier sits on Ball while its _rb refers to Other, so a pull on the wrong body shows
    // in the velocities of both.
    return R"({"name": "Other", "position": [10, 0, 0],
                "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]},
              {"name": "Ball", "components": [{"type": "Rigidbody", "mass": )" +
           std::to_string(mass) + R"(}, {"type": "SphereCollider"},
               {"type": "GravityModifier", "_rb": {"ref": "Other"}, "_gravityMultiplier": )" +
           std::to_string(multiplier) + "}]}";
}

TEST(GravityModifier, AddsAForceOfTheGravityStrengthTimesTheMultiplierStraightDown) {
    struct Case {
        const char* name;
        float mass, multiplier;
        vec3 gravity;
        vec3 acceleration;  // of the ball
    };
    // The added acceleration is the length of gravity times the multiplier, divided by the mass.
    // Mass 2 gets 9.81 + 9.81 / 2 = 14.715. Gravity (0, -3, -4) has length 5, which goes on y
    // alone: -3 - 5 = -8, with z left at -4.
    const Case cases[] = {
        {"multiplier 1 on mass 1: double gravity", 1, 1, {0, -9.81f, 0}, {0, -19.62f, 0}},
        {"multiplier 0: no effect", 1, 0, {0, -9.81f, 0}, {0, -9.81f, 0}},
        {"a force, so mass 2 gains half", 2, 1, {0, -9.81f, 0}, {0, -14.715f, 0}},
        {"straight down whatever way gravity points", 1, 1, {0, -3, -4}, {0, -8, -4}},
    };
    for (const Case& c : cases) {
        PlayerWorld w(FallingJson(c.mass, c.multiplier));
        w.physics.SetGravity(c.gravity);
        w.Steps(1);  // the first frame: the modifier takes its own body
        // Velocities are taken after the first step and subtracted later, so whatever that step
        // did to either ball stays out of the result.
        const vec3 ball = w.Get<Rigidbody>("Ball").Velocity(), other = w.Get<Rigidbody>("Other").Velocity();
        w.Steps(25);
        const vec3 ballGain = w.Get<Rigidbody>("Ball").Velocity() - ball;
        const vec3 otherGain = w.Get<Rigidbody>("Other").Velocity() - other;
        for (int i = 0; i < 3; ++i) {
            // The 25 steps make half a second, so double gravity gains 19.62 * 0.5 = 9.81.
            EXPECT_NEAR(ballGain[i], c.acceleration[i] * 0.5f, 1e-3f) << c.name << ", axis " << i;
            EXPECT_NEAR(otherGain[i], c.gravity[i] * 0.5f, 1e-3f) << c.name << ": the configured body is not pulled";
        }
    }
}

TEST(GravityModifier, SceneEventsSetTheMultiplier) {
    PlayerWorld w(FallingJson(1, 0));
    w.Steps(1);
    const MethodInfo* method = TypeRegistry::Get().Find("GravityModifier")->FindMethod("SetGravityMultiplier");
    ASSERT_TRUE(method);
    // The method is invoked with a float Value, so its declared argument kind has to be Float.
    ASSERT_EQ(method->arg, ArgKind::Float);
    method->invoke(w.Get<GravityModifier>("Ball"), Value(2.0f));
    const float before = w.Get<Rigidbody>("Ball").Velocity().y;
    w.Steps(25);
    // Plain gravity plus a multiplier of 2 makes three times 9.81, over half a second about 14.7
    // downward.
    EXPECT_NEAR(w.Get<Rigidbody>("Ball").Velocity().y - before, -9.81f * 3 * 0.5f, 1e-3f);
}

}  // namespace
}  // namespace ovelka::test

// TweenWorld.h: a test world with the tween service at 8 frames per second, for the tween tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/tween/Tweens.h"
#include "support/World.h"

namespace ovelka::tween {

struct TweenWorld : testing::Test {
    // Frames of 1/8 s (binary fractions keep the sums exact).
    test::World world{{.fps = 8, .services = app::service::Tweens}};
    TweenSystem& tweens = world.Service<TweenSystem>();

    GameObject& Make(const char* name, vec3 position = vec3(0), Transform* parent = nullptr) {
        GameObject& go = world.scene().CreateObject(name, parent);
        go.transform().SetLocalPosition(position);
        return go;
    }
};

// Equal within tolerance in every coordinate.
inline testing::AssertionResult Near(vec3 actual, vec3 expected, float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), vec3(tolerance))))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Two rotations within a hundredth of a degree of each other.
inline testing::AssertionResult SameRotation(quat actual, quat expected) {
    const float angle = AngleBetween(actual, expected);
    if (angle < 0.01f) return testing::AssertionSuccess();
    const vec3 a = ToEuler(actual), e = ToEuler(expected);
    return testing::AssertionFailure() << "Euler (" << a.x << ", " << a.y << ", " << a.z << ") is " << angle
                                       << " degrees from (" << e.x << ", " << e.y << ", " << e.z << ")";
}

}  // namespace ovelka::tween

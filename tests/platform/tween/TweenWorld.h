// TweenWorld.h: an engine on a manual clock with the tween system, for the tween tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace ovelka::tween {

struct TweenWorld : testing::Test {
    ManualClock clock;
    Engine engine{clock, {.settingsDir = testing::TempDir(), .probeUrl = "http://127.0.0.1:9/", .headless = true}};
    TweenSystem& tweens = engine.AddSystem(std::make_unique<TweenSystem>(engine));
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();

    TweenWorld() { engine.log().AddSink(log); }

    GameObject& Make(const char* name, vec3 position = vec3(0), Transform* parent = nullptr) {
        GameObject& go = engine.scene().CreateObject(name, parent);
        go.transform().SetLocalPosition(position);
        return go;
    }
    // Frames of `step` seconds each (binary fractions keep the sums exact).
    void Run(double seconds, double step = 0.125) {
        for (double t = 0; t < seconds - 1e-9; t += step) {
            clock.Advance(step);
            engine.Frame();
        }
    }
    size_t Warnings() const {
        size_t n = 0;
        for (auto& l : log->Lines()) n += l.level != LogLevel::Info;
        return n;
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

// EngineFixture.h: an engine on a manual clock with an in-memory log, stepped a frame at a time.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace ovelka::testing {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        engine.log().AddSink(log);
    }
    // Advances the clock by dt and runs one frame.
    void Step(double dt = 1.0 / 60) {
        clock.Advance(dt);
        engine.Frame();
    }
    void Run(double seconds, double dt = 1.0 / 60) {
        const int frames = int(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) Step(dt);
    }
    Scene& scene() { return engine.scene(); }

    ManualClock clock;
    Engine engine{clock, {.settingsDir = ::testing::TempDir() + "ovelka-core-settings"}};
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
};

}  // namespace ovelka::testing

// AidsWorld.h: an engine on a manual clock with the tween system and the player's types, stepped at 60 fps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/tween/TweenSystem.h"
#include "player/PlayerTypes.h"

namespace ovelka::test {

struct AidsWorld {
    ManualClock clock;
    Engine engine{clock, {.settingsDir = ::testing::TempDir(), .probeUrl = "http://127.0.0.1:9/", .headless = true}};
    tween::TweenSystem& tweens = engine.AddSystem(std::make_unique<tween::TweenSystem>(engine));
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();

    AidsWorld() {
        RegisterPlayerTypes();
        engine.log().AddSink(log);
    }
    Scene& scene() { return engine.scene(); }
    // Reads a scene from JSON text and wakes its objects.
    void Load(const std::string& text) {
        const std::string error = scenefile::ReadText(scene(), text, "aids.json", OVELKA_ASSET_DIR).Error();
        ASSERT_EQ(error, "");
        scene().CommitBatch();
    }
    void Step(double dt = 1.0 / 60) {
        clock.Advance(dt);
        engine.Frame();
    }
    void Run(double seconds, double dt = 1.0 / 60) {
        const int frames = int(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) Step(dt);
    }
};

}  // namespace ovelka::test

// SceneSupport.h: an engine on a manual clock with the render types registered, and scenes from JSON text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/render/RenderTypes.h"

namespace ovelka::render::test {

inline EngineOptions TestEngineOptions() {
    EngineOptions o;
    o.settingsDir = testing::TempDir();
    return o;
}

struct SceneFixture {
    SceneFixture() { RegisterRenderTypes(); }
    // Loads the objects of a scene file's text into the running scene; "" or the loader's error.
    std::string Load(const std::string& text, const std::string& assetDir = OVELKA_ASSET_DIR) {
        std::string error = scenefile::ReadText(engine.scene(), text, "test.json", assetDir).Error();
        if (error.empty()) engine.scene().CommitBatch();
        return error;
    }
    // One frame after dt seconds.
    void Step(double dt = 1.0 / 60) {
        clock.Advance(dt);
        engine.Frame();
    }
    ManualClock clock;
    Engine engine{clock, TestEngineOptions()};
};

}  // namespace ovelka::render::test

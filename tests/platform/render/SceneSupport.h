// SceneSupport.h: the test world without services (a test adds the renderer it draws with), and scenes from the
// whole text of a scene file.
#pragma once

#include <string>

#include "support/World.h"
#include "support/SourceAssets.h"

namespace ovelka::test {

struct SceneFixture {
    explicit SceneFixture(std::string assetDir = SourceAssetDir())
        : world({.assetDir = std::move(assetDir), .services = app::service::None}) {}
    // Loads the objects of a scene file's text into the running scene; "" or the loader's error.
    std::string Load(const std::string& text, const std::string& label = "test.json") {
        return world.LoadTextError(text, label);
    }
    // One frame after dt seconds.
    void Step(double dt = 1.0 / 60) { world.Step(dt); }

    World world;
    Engine& engine = world.engine();
    ManualClock& clock = world.clock();
};

}  // namespace ovelka::test

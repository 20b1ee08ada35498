// AppEngine.h: the game's engine as the benchmarks drive it: headless on a manual clock, with the app's types and
// services, a scene of the asset folder read and woken, and whole frames at 60 per second.
#pragma once

#include <string>

#include "HeadlessOptions.h"
#include "app/Install.h"
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"

namespace ovelka::bench {

struct AppEngine {
    ManualClock clock;
    Engine engine{clock, HeadlessOptions()};

    AppEngine() {
        app::RegisterAllTypes();
        app::Options o;
        o.headless = true;
        app::InstallServices(engine, o, nullptr);
    }
    // scenes/NAME.json read and woken; false when it did not load.
    bool Load(const std::string& name) {
        if (!scenefile::Read(engine.scene(), engine.AssetPath("scenes/" + name + ".json"), engine.AssetDir()))
            return false;
        engine.scene().CommitBatch();
        return true;
    }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Frame();
    }
};

}  // namespace ovelka::bench

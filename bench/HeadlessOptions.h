// HeadlessOptions.h: the engine options every benchmark runs with: headless, settings in a scratch folder, the
// connectivity probe on loopback; the asset folder given, or the default one.
#pragma once

#include <string>

#include "platform/core/Engine.h"

namespace ovelka::bench {

inline EngineOptions HeadlessOptions(std::string assetDir = {}) {
    EngineOptions o;
    o.assetDir = std::move(assetDir);
    o.settingsDir = "/tmp/ovelka-bench-settings";
    o.probeUrl = "http://127.0.0.1:9/";
    o.headless = true;
    return o;
}

}  // namespace ovelka::bench

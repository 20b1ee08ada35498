// HeadlessOptions.h: the engine options every benchmark runs with: headless, settings in a scratch folder.
#pragma once

#include "platform/core/Engine.h"

namespace ovelka::bench {

inline EngineOptions HeadlessOptions() {
    EngineOptions o;
    o.settingsDir = "/tmp/ovelka-bench-settings";
    o.headless = true;
    return o;
}

}  // namespace ovelka::bench

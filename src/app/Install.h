// Install.h: the one place that registers every reflected type and adds every engine service.
#pragma once

#include "Options.h"

namespace ovelka {
class Engine;
}

namespace ovelka::app {

// Registers the reflection tables of the engine's and the game's types (once per process).
void RegisterAllTypes();
// Adds the services, in the order their frame steps run: headless backends when options.headless.
void InstallServices(Engine& engine, const Options& options);

}  // namespace ovelka::app

// Install.h: the one place that registers every reflected type and adds every engine service.
#pragma once

#include "Options.h"

namespace ovelka {
class Engine;
}

namespace ovelka::app {

class Window;

// Registers the reflection tables of the engine's and the game's types (once per process).
void RegisterAllTypes();
// Adds the services, in the order their frame steps run: headless backends when options.headless. window is the
// desktop window (null headless); the renderer draws into it.
void InstallServices(Engine& engine, const Options& options, Window* window = nullptr);

}  // namespace ovelka::app

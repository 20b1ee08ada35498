#include "Install.h"

#include "platform/core/Engine.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"

namespace ovelka::app {

void RegisterAllTypes() {
    // Each module registers its own types here, engine modules first, then the game's.
    RegisterNavTypes();
}

void InstallServices(Engine& engine, const Options& options) {
    // Each service is added here, in frame order: input, physics, tweens, navigation, animation, audio, rendering.
    (void)engine;
    (void)options;
    engine.AddSystem(std::make_unique<NavSystem>(engine));  // real headless too: no device behind it
}

}  // namespace ovelka::app

#include "Install.h"

#include "platform/core/Engine.h"

namespace ovelka::app {

void RegisterAllTypes() {
    // Each module registers its own types here, engine modules first, then the game's.
}

void InstallServices(Engine& engine, const Options& options) {
    // Each service is added here, in frame order: input, physics, tweens, navigation, animation, audio, rendering.
    (void)engine;
    (void)options;
}

}  // namespace ovelka::app

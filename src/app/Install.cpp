#include "Install.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

namespace ovelka::app {

void RegisterAllTypes() {
    // Each module registers its own types here, engine modules first, then the game's.
    RegisterPhysicsTypes();
}

void InstallServices(Engine& engine, const Options& options) {
    // Each service is added here, in frame order: input, physics, tweens, navigation, animation, audio, rendering.
    (void)options;
    engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
}

}  // namespace ovelka::app

#include "Install.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace ovelka::app {

void RegisterAllTypes() {
    // Each module registers its own types here, engine modules first, then the game's.
    anim::RegisterAnimTypes();
}

void InstallServices(Engine& engine, const Options& options) {
    // Each service is added here, in frame order: input, physics, tweens, navigation, animation, audio, rendering.
    (void)options;
    engine.AddSystem(std::make_unique<tween::TweenSystem>(engine));
    engine.AddSystem(std::make_unique<anim::AnimatorSystem>(engine));
}

}  // namespace ovelka::app

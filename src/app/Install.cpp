#include "Install.h"

#include "game/GameTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/controls/ControlsTypes.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "player/PlayerTypes.h"

namespace ovelka::app {

void RegisterAllTypes() {
    // Each module registers its own types here, engine modules first, then the game's.
    input::RegisterInputTypes();
    ui::RegisterUiTypes();
    controls::RegisterControlsTypes();
    RegisterPhysicsTypes();
    RegisterNavTypes();
    anim::RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterPlayerTypes();
    RegisterGameTypes();
}

void InstallServices(Engine& engine, const Options& options) {
    // In frame order: input, UI pointers, physics, tweens, navigation, animation, audio, rendering.
    engine.AddSystem(std::make_unique<input::InputSystem>(
        engine, options.headless ? input::InputBackend::Headless : input::InputBackend::Sdl));
    // The UI follows the pointers right after the input step and fills its draw list before the renderer.
    engine.AddSystem(std::make_unique<ui::UiSystem>(engine));
    engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
    engine.AddSystem(std::make_unique<tween::TweenSystem>(engine));
    engine.AddSystem(std::make_unique<NavSystem>(engine));  // the same headless: no device behind it
    engine.AddSystem(std::make_unique<anim::AnimatorSystem>(engine));
    AudioOptions audio;
    audio.output = options.headless ? AudioOptions::Output::Loopback : AudioOptions::Output::Device;
    audio.logPlays = options.headless;
    engine.AddSystem(std::make_unique<AudioSystem>(engine, audio));
}

}  // namespace ovelka::app

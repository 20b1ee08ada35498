#include "Install.h"

#include "platform/controls/ControlsTypes.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace ovelka::app {

void RegisterAllTypes() {
    // Each module registers its own types here, engine modules first, then the game's.
    input::RegisterInputTypes();
    ui::RegisterUiTypes();
    controls::RegisterControlsTypes();
}

void InstallServices(Engine& engine, const Options& options) {
    // Each service is added here, in frame order: input, physics, tweens, navigation, animation, audio, rendering.
    engine.AddSystem(std::make_unique<input::InputSystem>(
        engine, options.headless ? input::InputBackend::Headless : input::InputBackend::Sdl));
    // The UI follows the pointers right after the input step and fills its draw list before the renderer.
    engine.AddSystem(std::make_unique<ui::UiSystem>(engine));
    (void)engine;
    (void)options;
}

}  // namespace ovelka::app

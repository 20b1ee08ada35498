#include "Install.h"

#include "Window.h"
#include "platform/core/Engine.h"
#include "platform/render/DeveloperOverlay.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"

namespace ovelka::app {

void RegisterAllTypes() {
    // Each module registers its own types here, engine modules first, then the game's.
    render::RegisterRenderTypes();
}

void InstallServices(Engine& engine, const Options& options, Window* window) {
    // Each service is added here, in frame order: input, physics, tweens, navigation, animation, audio, rendering.
    (void)options;

    // Rendering, last; headless there is none.
    if (window) {
        std::string error;
        if (auto renderer = render::Renderer::Create(engine, *window, error)) {
            auto overlay = std::make_unique<render::DeveloperOverlay>(engine, window->SdlWindow(), window->GlContext());
            window->SetOverlay(overlay.get());
            renderer->SetOverlay(std::move(overlay));
            engine.AddSystem(std::move(renderer));
        } else {
            engine.log().Error("Renderer: " + error);
        }
    }
}

}  // namespace ovelka::app

#include "Install.h"

#include "ServiceSteps.h"
#include "Window.h"
#include "enemy/EnemyTypes.h"
#include "enemy/GhostDeveloperTools.h"
#include "game/GameTypes.h"
#include "interaction/InteractionTypes.h"
#include "platform/ads/HouseAds.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/controls/ControlsTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/gltf/ModelLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"
#include "platform/net/Net.h"
#include "platform/model/Model.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DeveloperOverlay.h"
#include "platform/render/DeveloperTools.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "player/PlayerTypes.h"
#include "services/ServicesTypes.h"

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
    render::RegisterRenderTypes();
    model::RegisterModelTypes();
    RegisterPlayerTypes();
    RegisterGameTypes();
    RegisterInteractionTypes();
    RegisterEnemyTypes();
    RegisterServicesTypes();
}

void InstallServices(Engine& engine, const Options& options, Window* window, unsigned services) {
    const auto wanted = [services](unsigned s) { return (services & s) != 0; };
    // Assets that several objects share, first: models.
    if (wanted(service::Models)) engine.AddSystem(std::make_unique<gltf::ModelLibrary>(engine));
    // In frame order: input, UI pointers, physics, tweens, navigation, animation, audio, rendering.
    input::InputSystem* input =
        wanted(service::Input) ? &engine.AddSystem(std::make_unique<input::InputSystem>(
                                     engine, options.headless ? input::InputBackend::Headless : input::InputBackend::Sdl))
                               : nullptr;
    // The UI follows the pointers right after the input step and fills its draw list before the renderer.
    // Its draw list stays empty until a renderer takes it (InstallRenderer).
    if (wanted(service::Ui)) engine.AddSystem(std::make_unique<ui::UiSystem>(engine)).SetDrawListWanted(false);
    if (wanted(service::Physics)) {
        // A carried item passes through the world and the player alike.
        auto& physics = engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
        for (int l = 0; l < layer::Count; ++l)
            if (l != layer::PickedItem) physics.IgnoreLayerCollision(layer::PickedItem, l);
    }
    if (wanted(service::Tweens)) engine.AddSystem(std::make_unique<tween::TweenSystem>(engine));
    if (wanted(service::Nav)) engine.AddSystem(std::make_unique<NavSystem>(engine));  // the same headless
    if (wanted(service::Animation)) engine.AddSystem(std::make_unique<anim::AnimatorSystem>(engine));
    if (wanted(service::Audio)) {
        // A run that films (on the manual clock, as headless) renders its sound offline too: a sound card would play
        // it at the wall clock's pace, and what asks whether a sound still plays would part from a headless run.
        const bool offline = options.headless || !options.screenshot.empty() || !options.shots.empty();
        AudioOptions audio;
        audio.output = offline ? AudioOptions::Output::Loopback : AudioOptions::Output::Device;
        audio.logPlays = offline;
        engine.AddSystem(std::make_unique<AudioSystem>(engine, audio));
    }
    // Advertising: the house ads on desktop and headless alike; their callbacks arrive at the input step.
    ads::HouseAds* houseAds = nullptr;
    if (wanted(service::Ads)) {
        ads::HouseAdsOptions o;
        o.seed = options.seed;
        o.loadError = options.adsLoadError;
        auto made = std::make_unique<ads::HouseAds>(engine, o);
        houseAds = made.get();
        engine.AddSystem<ads::AdNetwork>(std::move(made));
    }
    // The network: reachability and the probe's GET, moved on at the input step.
    net::Net* network = nullptr;
    if (wanted(service::Net)) {
        network = &engine.AddSystem(std::make_unique<net::Net>(engine, engine.options().probeUrl));
        if (net::NetworkReachability forced; net::ParseReachability(options.reachability, forced))
            network->ForceReachability(forced);
    }
    // The developer tools (F1), with the game's panels and world drawings; they take their keys from the input.
    if (wanted(service::DeveloperTools))
        AddGhostDeveloperTools(engine, engine.AddSystem(std::make_unique<render::DeveloperTools>(engine)));
    // The input script's ads and network steps.
    if (input) DriveServicesFromScripts(*input, houseAds, network);

    // The app's lifecycle steps of the input script.
    if (input) DriveAppFromScripts(*input, engine, window);

    // Rendering, last; headless there is none.
    if (window && wanted(service::Render)) InstallRenderer(engine, *window);
}

void InstallRenderer(Engine& engine, Window& window) {
    std::string error;
    auto renderer = render::Renderer::Create(engine, window, error);
    if (!renderer) {
        engine.log().Error("Renderer: " + error);
        return;
    }
    if (auto* tools = engine.Get<render::DeveloperTools>()) {
        auto overlay =
            std::make_unique<render::DeveloperOverlay>(engine, *tools, window.SdlWindow(), window.GlContext());
        window.SetOverlay(overlay.get());
        renderer->SetOverlay(std::move(overlay));
    }
    if (auto* ui = engine.Get<ui::UiSystem>()) {
        ui->SetDrawListWanted(true);
        renderer->SetUiDrawList(&ui->GetDrawList());
    }
    renderer->DrawLayersLast(1u << layer::PickedItem);  // the carried item, never inside a wall
    engine.AddSystem(std::move(renderer));
}

bool RestoreGraphics(Engine& engine, Window& window) {
    // The renderer goes first, its objects with the old context; the new one starts from the CPU side's data.
    window.SetOverlay(nullptr);
    const bool hadRenderer = engine.RemoveSystem<render::Renderer>();
    if (std::string error; !window.RenewContext(error)) {
        engine.log().Error("Graphics context lost: " + error);
        return false;
    }
    if (hadRenderer) InstallRenderer(engine, window);
    engine.log().Info("Graphics context lost: the renderer is built again");
    return engine.Get<render::Renderer>() != nullptr || !hadRenderer;
}

}  // namespace ovelka::app

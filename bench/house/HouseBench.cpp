// house_bench: the game scene, "ExperimentScene", headless as the app runs it. The start (the scene read with its
// models and baked navigation mesh, woken, and its first frame), and a steady frame with the ghost awake on her ring
// and the player hidden in a wardrobe, so that every frame runs her patrol, the props, the hints and the audio.
// Goals: the start at most 150 ms, a frame at most 0.5 ms with no allocation. And the house drawn at 1280 x 720 from
// the hallway for each render configuration (Mesa's software renderer where there is no GPU), with its draw calls and
// triangles: Low at most 1.5 times the test room's Low (render_bench), fewer than 400 draw calls at High.
#include <benchmark/benchmark.h>

#include <chrono>

#include "RatioReporter.h"
#include "support/AllocationCounter.h"
#include "support/WorldCore.h"
#include "RenderCounters.h"
#include "app/Install.h"
#include "enemy/Ovelka.h"
#include "platform/input/InputSystem.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"
#include "player/MovementController.h"
#include "support/SourceAssets.h"

namespace ovelka {
namespace {

struct House : test::WorldCore {
    // The scene read and woken, and its first frame.
    bool Start() {
        if (!LoadFile("scenes/ExperimentScene.json")) return false;
        Frames();
        return true;
    }
};

void BM_HouseStart(benchmark::State& state) {
    for (auto _ : state) {
        House house;
        if (!house.Start()) return state.SkipWithError("ExperimentScene did not load");
    }
}

void BM_HouseFrameWithTheGhostOnHerRing(benchmark::State& state) {
    House house;
    if (!house.Start()) return state.SkipWithError("ExperimentScene did not load");
    Scene& scene = house.engine().scene();
    auto* player = scene.Find("Player")->GetComponent<MovementController>();
    player->TogglePlayerState(vec3(-5.0f, 0.05f, 9.55f), false, 180);  // in the living room's wardrobe
    auto* ghost = scene.Find("Ovelka")->GetComponent<Ovelka>();
    ghost->ActivateOvelka();
    for (int i = 0; i < 600; ++i) house.Frames();  // out on the ring, capacities grown
    if (ghost->CurrentState() != Ovelka::State::Patrol) return state.SkipWithError("the ghost is not patrolling");
    const long before = test::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        house.Frames();
        ++frames;
    }
    state.counters["allocs/frame"] = double(test::Allocations() - before) / double(std::max<int64_t>(frames, 1));
}

void BM_HouseRender(benchmark::State& state, const char* configPath) {
    using namespace render;
    static std::string reason;
    static std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(OffscreenContext::Api::Gl33, reason);
    if (!context) return state.SkipWithError(("no display (no offscreen OpenGL context): " + reason).c_str());
    state.SetLabel(context->RendererName());
    app::RegisterAllTypes();
    auto config = LoadRenderConfig(test::SourceAssetDir(), configPath);
    if (!config) return state.SkipWithError(config.Error().c_str());
    SetDefaultRenderConfig(*config);
    OffscreenTarget target(1280, 720);
    {
        House house;
        std::string error;
        Renderer& renderer = house.engine().AddSystem(Renderer::Create(house.engine(), target, error));
        auto& ui = *house.engine().Get<ui::UiSystem>();
        ui.SetDrawListWanted(true);
        renderer.SetUiDrawList(&ui.GetDrawList());
        if (!house.Start()) return state.SkipWithError("ExperimentScene did not load");
        // In the hallway, looking down it toward the rocking chair and the fan.
        house.engine().scene().Find("Player")->transform().SetPosition(vec3(0, 0.05f, 1.0f));
        for (int i = 0; i < 30; ++i) house.Frames();  // shaders and targets made, the torch caught up
        glFinish();
        for (auto _ : state) {
            house.Frames();
            glFinish();
        }
        bench::CountRenderStats(state, renderer.Stats());
    }
    SetDefaultRenderConfig(nullptr);
}

// The house behind the pause overlay, opened by Escape: nothing of the game runs, and a drawn frame keeps the 3D
// view and only composes it again under the overlay. Goals: no allocation in a paused frame; drawn, a fraction of
// BM_HouseRender's frame at the same configuration (configPath null: headless).
void BM_HousePaused(benchmark::State& state, const char* configPath) {
    using namespace render;
    static std::string reason;
    static std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<OffscreenTarget> target;
    RenderConfigRef config;
    if (configPath) {
        if (!context) context = OffscreenContext::Create(OffscreenContext::Api::Gl33, reason);
        if (!context) return state.SkipWithError(("no display (no offscreen OpenGL context): " + reason).c_str());
        state.SetLabel(context->RendererName());
        auto loaded = LoadRenderConfig(test::SourceAssetDir(), configPath);
        if (!loaded) return state.SkipWithError(loaded.Error().c_str());
        config = *loaded;
        SetDefaultRenderConfig(config);
        target = std::make_unique<OffscreenTarget>(1280, 720);
    }
    {
        House house;
        Renderer* renderer = nullptr;
        if (target) {
            std::string error;
            renderer = &house.engine().AddSystem(Renderer::Create(house.engine(), *target, error));
            renderer->SetUiDrawList(&house.engine().Get<ui::UiSystem>()->GetDrawList());
        }
        if (!house.Start()) return state.SkipWithError("ExperimentScene did not load");
        house.engine().scene().Find("Player")->transform().SetPosition(vec3(0, 0.05f, 1.0f));
        for (int i = 0; i < 30; ++i) house.Frames();
        auto& keys = *house.engine().Get<input::InputSystem>();
        keys.Queue({input::InputEvent::Type::KeyDown, uint8_t(input::Key::Escape), 0, vec2(0)});
        house.Frames();
        keys.Queue({input::InputEvent::Type::KeyUp, uint8_t(input::Key::Escape), 0, vec2(0)});
        for (int i = 0; i < 30; ++i) house.Frames();  // the overlay laid out, its text in the atlas
        if (!house.engine().PausedFor(PauseReason::Menu)) return state.SkipWithError("Escape did not pause the house");
        if (target) glFinish();
        const long before = test::Allocations();
        int64_t frames = 0;
        for (auto _ : state) {
            house.Frames();
            if (target) glFinish();
            ++frames;
        }
        state.counters["allocs/frame"] = double(test::Allocations() - before) / double(std::max<int64_t>(frames, 1));
        if (renderer) state.counters["drawCalls"] = renderer->Stats().drawCalls;
    }
    if (configPath) SetDefaultRenderConfig(nullptr);
}

BENCHMARK_CAPTURE(BM_HousePaused, Headless, nullptr)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HousePaused, Medium, "render/Medium.json")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK_CAPTURE(BM_HouseRender, Low, "render/Low.json")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK_CAPTURE(BM_HouseRender, Medium, "render/Medium.json")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK_CAPTURE(BM_HouseRender, High, "render/High.json")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_HouseStart)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HouseFrameWithTheGhostOnHerRing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ovelka

// No side-by-side ratios: the table, and a failing exit status when a benchmark failed.
int main(int argc, char** argv) { return ovelka::bench::RunWithRatios(argc, argv, {}); }

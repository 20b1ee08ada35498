// The test room and the model gallery at 1280 x 720 into an offscreen framebuffer, for each render configuration:
// frame time (the frame finished on the GPU), draw calls and triangles per frame; and the test room with point
// lights added, more than any level shades, so that each level draws as many lights as it allows. Needs an OpenGL
// context without a window (EGL, Mesa's software renderer where there is no GPU); skips, saying so, where there is
// none.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "HeadlessOptions.h"
#include "RatioReporter.h"
#include "RenderCounters.h"
#include "app/Install.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/gltf/ModelLibrary.h"
#include "platform/model/Model.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Light.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"
#include "support/SourceAssets.h"

using namespace ovelka;
using namespace ovelka::render;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

OffscreenContext* Context(std::string& error) {
    static std::string reason;
    static std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(OffscreenContext::Api::Gl33, reason);
    error = reason;
    return context.get();
}

// addedLights: point lights placed about the room, over its own.
void RenderScene(benchmark::State& state, const char* scenePath, const char* configPath, int addedLights = 0) {
    std::string error;
    OffscreenContext* context = Context(error);
    if (!context) {
        std::fprintf(stderr, "render_bench: skipped, no display: %s\n", error.c_str());
        state.SkipWithError(("no display (no offscreen OpenGL context): " + error).c_str());
        return;
    }
    state.SetLabel(context->RendererName());
    app::RegisterAllTypes();  // the scenes hold game components too (the test room's pause overlay)
    auto config = LoadRenderConfig(test::SourceAssetDir(), configPath);
    if (!config) {
        state.SkipWithError(config.Error().c_str());
        return;
    }
    SetDefaultRenderConfig(*config);
    ManualClock clock;
    EngineOptions options = bench::HeadlessOptions();
    options.headless = false;  // it draws, into the offscreen target
    OffscreenTarget target(kWidth, kHeight);
    {
        Engine engine(clock, options);
        // The room's on-screen controls and texts are drawn too: the UI fills its list before the renderer draws.
        engine.AddSystem(std::make_unique<gltf::ModelLibrary>(engine));
        auto& ui = engine.AddSystem(std::make_unique<ui::UiSystem>(engine));
        engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
        engine.AddSystem(std::make_unique<anim::AnimatorSystem>(engine));
        Renderer& renderer = engine.AddSystem(Renderer::Create(engine, target, error));
        renderer.SetUiDrawList(&ui.GetDrawList());
        error = scenefile::Read(engine.scene(), engine.AssetPath(scenePath), engine.AssetDir()).Error();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < addedLights; ++i) {
            GameObject& go = engine.scene().CreateObject("Added Light");
            go.transform().SetPosition({float(i % 4) - 1.5f, 2.2f, float(i / 4) - 0.5f});
            go.AddComponent<Light>();
        }
        engine.scene().CommitBatch();
        for (int i = 0; i < 10; ++i) {  // shaders and targets made, caches warm
            clock.Advance(1.0 / 60);
            engine.Frame();
        }
        glFinish();
        for (auto _ : state) {
            clock.Advance(1.0 / 60);
            engine.Frame();
            glFinish();
        }
        const RenderStats& s = renderer.Stats();
        if (addedLights >= RenderConfig::MaxLights && s.lights != (*config)->lightCount)
            state.SkipWithError(("drew " + std::to_string(s.lights) + " lights of the " +
                                 std::to_string((*config)->lightCount) + " the level allows")
                                    .c_str());
        bench::CountRenderStats(state, s);
        state.counters["viewPixels"] = double(s.sceneWidth) * s.sceneHeight;
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    SetDefaultRenderConfig(nullptr);
}

}  // namespace

#define OVELKA_RENDER_BENCH(name, scene, ...) \
    BENCHMARK_CAPTURE(RenderScene, name, scene, __VA_ARGS__)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)
OVELKA_RENDER_BENCH(TestRoomLow, "scenes/TestRoom.json", "render/Low.json");
OVELKA_RENDER_BENCH(TestRoomMedium, "scenes/TestRoom.json", "render/Medium.json");
OVELKA_RENDER_BENCH(TestRoomHigh, "scenes/TestRoom.json", "render/High.json");
OVELKA_RENDER_BENCH(TestRoomLowAllLights, "scenes/TestRoom.json", "render/Low.json", RenderConfig::MaxLights);
OVELKA_RENDER_BENCH(TestRoomMediumAllLights, "scenes/TestRoom.json", "render/Medium.json", RenderConfig::MaxLights);
OVELKA_RENDER_BENCH(TestRoomHighAllLights, "scenes/TestRoom.json", "render/High.json", RenderConfig::MaxLights);
OVELKA_RENDER_BENCH(ModelGalleryLow, "scenes/ModelGallery.json", "render/Low.json");
OVELKA_RENDER_BENCH(ModelGalleryMedium, "scenes/ModelGallery.json", "render/Medium.json");
OVELKA_RENDER_BENCH(ModelGalleryHigh, "scenes/ModelGallery.json", "render/High.json");

// No side-by-side ratios: the table, and a failing exit status when a benchmark failed.
int main(int argc, char** argv) { return ovelka::bench::RunWithRatios(argc, argv, {}); }

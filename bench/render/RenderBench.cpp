// The test room and the model gallery at 1280 x 720 into an offscreen framebuffer, for each render configuration:
// frame time (the frame finished on the GPU), draw calls and triangles per frame. Needs an OpenGL context without a window
// (EGL, Mesa's software renderer where there is no GPU); skips, saying so, where there is none.
#include "RatioReporter.h"
#include "platform/ui/UiSystem.h"
#include <benchmark/benchmark.h>

#include <cstdio>

#include "RenderCounters.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/gltf/ModelLibrary.h"
#include "platform/model/Model.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/Renderer.h"
#include "support/SourceAssets.h"
#include "support/WorldCore.h"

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

void RenderScene(benchmark::State& state, const char* scenePath, const char* configPath) {
    std::string error;
    OffscreenContext* context = Context(error);
    if (!context) {
        std::fprintf(stderr, "render_bench: skipped, no display: %s\n", error.c_str());
        state.SkipWithError(("no display (no offscreen OpenGL context): " + error).c_str());
        return;
    }
    state.SetLabel(context->RendererName());
    auto config = LoadRenderConfig(test::SourceAssetDir(), configPath);
    if (!config) {
        state.SkipWithError(config.Error().c_str());
        return;
    }
    SetDefaultRenderConfig(*config);
    OffscreenTarget target(kWidth, kHeight);
    {
        using namespace app::service;
        test::WorldCore world({.services = Models | Ui | Physics | Animation});
        Engine& engine = world.engine();
        // The room's on-screen controls and texts are drawn too: the UI fills its list before the renderer draws.
        auto& ui = world.Service<ui::UiSystem>();
        ui.SetDrawListWanted(true);
        Renderer& renderer = engine.AddSystem(Renderer::Create(engine, target, error));
        renderer.SetUiDrawList(&ui.GetDrawList());
        if (error = world.LoadFileError(scenePath); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        world.Frames(10);  // shaders and targets made, caches warm
        glFinish();
        for (auto _ : state) {
            world.Frames();
            glFinish();
        }
        const RenderStats& s = renderer.Stats();
        bench::CountRenderStats(state, s);
        state.counters["viewPixels"] = double(s.sceneWidth) * s.sceneHeight;
        state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    SetDefaultRenderConfig(nullptr);
}

}  // namespace

#define OVELKA_RENDER_BENCH(name, scene, config) \
    BENCHMARK_CAPTURE(RenderScene, name, scene, config)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)
OVELKA_RENDER_BENCH(TestRoomLow, "scenes/TestRoom.json", "render/Low.json");
OVELKA_RENDER_BENCH(TestRoomMedium, "scenes/TestRoom.json", "render/Medium.json");
OVELKA_RENDER_BENCH(TestRoomHigh, "scenes/TestRoom.json", "render/High.json");
OVELKA_RENDER_BENCH(ModelGalleryLow, "scenes/ModelGallery.json", "render/Low.json");
OVELKA_RENDER_BENCH(ModelGalleryMedium, "scenes/ModelGallery.json", "render/Medium.json");
OVELKA_RENDER_BENCH(ModelGalleryHigh, "scenes/ModelGallery.json", "render/High.json");

// No side-by-side ratios: the table, and a failing exit status when a benchmark failed.
int main(int argc, char** argv) { return ovelka::bench::RunWithRatios(argc, argv, {}); }

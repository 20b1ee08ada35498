// Models: the animation of 8 ghosts on the CPU per frame (their clips sampled and blended, then every skinned
// part's joint matrices and posed bounds, as the renderer makes them), with heap allocations per frame; and the
// load of every model of assets/models/ together.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "RatioReporter.h"
#include "support/AllocationCounter.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/GameObject.h"
#include "platform/gltf/GltfReader.h"
#include "platform/gltf/ModelLibrary.h"
#include "platform/gltf/Skinning.h"
#include "platform/model/Model.h"
#include "platform/render/MeshRenderer.h"
#include "support/SourceAssets.h"
#include "support/WorldCore.h"

using namespace ovelka;

namespace {

constexpr int kGhosts = 8;

// Eight ghosts in a headless engine, four skinned parts each.
struct Ghosts {
    Ghosts() {
        auto& library = core.Service<gltf::ModelLibrary>();
        auto& animation = core.Service<anim::AnimatorSystem>();
        for (int i = 0; i < kGhosts; ++i) {
            GameObject& ghost = core.scene().CreateObject("Ghost" + std::to_string(i));
            ghost.transform().SetPosition(vec3(float(i), 0, 0));
            ghost.AddComponent<model::Model>()->SetModel(library.Load("models/Ghost.glb"));
            auto* animator = ghost.AddComponent<anim::Animator>();
            animator->SetController(animation.Load({"anim/Ghost.json"}));
            animator->SetTrigger(i % 2 ? "Chase" : "Patrol");
            for (const char* part : {"Ovelka/Body", "Ovelka/Dress", "Ovelka/Hair", "Ovelka/Bells"})
                parts.push_back(ghost.transform().Find(part)->gameObject().GetComponent<render::MeshRenderer>());
        }
        core.scene().CommitBatch();
        for (int i = 0; i < 30; ++i) Frame();  // into their states, past the fades
    }
    // One frame: the animators (the headless engine's only work), then each part's joints and posed bounds as
    // the renderer makes them. Not inlined, so that callgrind can count it (--toggle-collect=*Ghosts::Frame*).
    [[gnu::noinline]] void Frame() {
        core.Frames();
        for (const render::MeshRenderer* r : parts) {
            const auto& skin = r->Part().model->skins[size_t(r->Part().skin)];
            const size_t n = skin.joints.size();
            const mat4 meshWorld = r->transform().LocalToWorld();
            r->PoseJoints(meshWorld, std::span(world.data(), n));
            gltf::JointMatrices(meshWorld, std::span(world.data(), n), skin.inverseBind, std::span(joints.data(), n));
            sink += gltf::PosedBounds(r->Part().Data(), std::span(joints.data(), n)).max.y;
        }
    }

    test::WorldCore core{{.services = app::service::Models | app::service::Animation}};
    std::vector<const render::MeshRenderer*> parts;
    std::vector<mat4> world = std::vector<mat4>(gltf::MaxJoints), joints = std::vector<mat4>(gltf::MaxJoints);
    float sink = 0;
};

void EightGhosts(benchmark::State& state) {
    Ghosts ghosts;
    const long before = test::Allocations();
    for (auto _ : state) ghosts.Frame();
    benchmark::DoNotOptimize(ghosts.sink);
    state.counters["allocationsPerFrame"] = double(test::Allocations() - before) / double(state.iterations());
    state.counters["perFigure"] = benchmark::Counter(double(state.iterations()) * kGhosts,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LoadEveryModel(benchmark::State& state) {
    std::vector<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(test::SourceAssetDir() + "/models"))
        if (e.path().extension() == ".glb") files.push_back(e.path().string());
    int triangles = 0;
    for (auto _ : state) {
        triangles = 0;
        for (const auto& f : files) {
            auto r = gltf::LoadGlb(f, f);
            if (!r.model) state.SkipWithError(r.error.c_str());
            else triangles += r.model->Triangles();
        }
    }
    state.counters["models"] = double(files.size());
    state.counters["triangles"] = triangles;
}

}  // namespace

BENCHMARK(EightGhosts)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadEveryModel)->Unit(benchmark::kMillisecond)->MinTime(2);

// No side-by-side ratios: the table, and a failing exit status when a benchmark failed.
int main(int argc, char** argv) { return ovelka::bench::RunWithRatios(argc, argv, {}); }

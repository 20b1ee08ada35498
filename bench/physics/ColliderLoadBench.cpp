// collider_load_bench: loading a scene file of N box colliders (a grid of crates, as a big house's furniture
// would be) through the scene reader and the physics world, with the first frame; beside reading the same file
// without the colliders (the objects alone); and the unload of the grid, every collider leaving the world. Goal:
// 10,000 colliders load in under half a second; the load and the unload grow about linearly with N.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "RatioReporter.h"
#include "HeadlessOptions.h"
#include "app/Install.h"
#include "app/Options.h"
#include "platform/core/SceneFile.h"

namespace ovelka {
namespace {

// N crates on a square grid, spacing m apart (0: all in one place), each an object with a box collider; or, as the
// baseline, bare objects.
std::string GridScene(int count, bool colliders, double spacing = 1.5) {
    std::string text = R"({"objects": [)";
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        text += i ? "," : "";
        text += R"({"name": "Crate)" + std::to_string(i) + R"(", "position": [)" + std::to_string(spacing * (i % side)) +
                ", 0.5, " + std::to_string(spacing * (i / side)) + "]" +
                (colliders ? R"(, "components": [{"type": "BoxCollider"}]})" : "}");
    }
    return text + "]}";
}

// Times the load, or (unload set) the tear-down after it.
void Load(benchmark::State& state, bool colliders, double spacing = 1.5, bool unload = false) {
    static const bool registered = (app::RegisterAllTypes(), true);
    (void)registered;
    const std::string text = GridScene(int(state.range(0)), colliders, spacing);
    for (auto _ : state) {
        state.PauseTiming();  // the engine's making and tear-down are not the load
        ManualClock clock;
        auto engine = std::make_unique<Engine>(clock, bench::HeadlessOptions());
        app::Options o;
        o.headless = true;
        app::InstallServices(*engine, o, nullptr);
        if (!unload) state.ResumeTiming();
        if (!scenefile::ReadText(engine->scene(), text, "grid.json", engine->AssetDir())) {
            state.SkipWithError("the grid scene did not load");
            return;
        }
        engine->scene().CommitBatch();
        clock.Advance(1 / 60.0);
        engine->Frame();
        if (unload) state.ResumeTiming();
        else state.PauseTiming();
        engine.reset();
        if (!unload) state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_LoadBoxColliders(benchmark::State& state) { Load(state, true); }
void BM_LoadBareObjects(benchmark::State& state) { Load(state, false); }
void BM_UnloadBoxColliders(benchmark::State& state) { Load(state, true, 1.5, true); }
// A modder's file whose crates all stand in one place: every new box overlaps every one before it.
void BM_LoadStackedColliders(benchmark::State& state) { Load(state, true, 0); }

BENCHMARK(BM_LoadBoxColliders)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadStackedColliders)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadBareObjects)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UnloadBoxColliders)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace ovelka

// No side-by-side ratios: the table, and a failing exit status when a benchmark failed.
int main(int argc, char** argv) { return ovelka::bench::RunWithRatios(argc, argv, {}); }

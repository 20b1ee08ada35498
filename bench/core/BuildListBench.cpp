// build_list_bench: reading a build list of N scenes (each checked for a unique name and a path inside the asset
// folder). Goal: the read grows about linearly with N; 20,000 entries in under a tenth of a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HeadlessOptions.h"
#include "platform/core/Engine.h"

namespace ovelka {
namespace {

void BM_ReadBuildList(benchmark::State& state) {
    const auto count = int(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() / "ovelka-bench-build-list.json").string();
    {
        std::ofstream out(path);
        out << R"({"scenes": [)";
        for (int i = 0; i < count; ++i)
            out << (i ? "," : "") << R"({"name": "Scene)" << i << R"(", "path": "scenes/Scene)" << i << R"(.json"})";
        out << "]}";
    }
    ManualClock clock;
    Engine engine(clock, bench::HeadlessOptions());
    for (auto _ : state) {
        if (!engine.scenes().LoadBuildList(path)) {
            state.SkipWithError("the build list did not load");
            break;
        }
    }
    std::filesystem::remove(path);
    state.SetComplexityN(count);
}

BENCHMARK(BM_ReadBuildList)->RangeMultiplier(10)->Range(200, 200000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace ovelka

BENCHMARK_MAIN();

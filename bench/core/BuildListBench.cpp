// build_list_bench: reading a build list of N scenes (each checked for a unique name and a path inside the asset
// folder). Goal: the read grows about linearly with N; 20,000 entries in under a tenth of a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "RatioReporter.h"
#include "platform/core/Engine.h"
#include "support/WorldCore.h"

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
    test::WorldCore world({.services = app::service::None});
    for (auto _ : state) {
        if (!world.engine().scenes().LoadBuildList(path)) {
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

// No side-by-side ratios: the table, and a failing exit status when a benchmark failed.
int main(int argc, char** argv) { return ovelka::bench::RunWithRatios(argc, argv, {}); }

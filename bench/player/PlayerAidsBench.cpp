// A frame with the torch trailing a turning camera and the camera shake running, on the manual clock: its time and
// its heap allocations (none are expected in steady state).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "RatioReporter.h"
#include "support/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "player/CameraShake.h"
#include "support/WorldCore.h"

using namespace ovelka;

namespace {

void BM_AidsFrame(benchmark::State& state) {
    test::WorldCore world({.services = app::service::None});
    if (!world.Load(R"({"name": "Camera", "position": [0, 1.6, 0], "components": [{"type": "CameraShake"}],
                        "children": [{"name": "Anchor", "position": [0.3, -0.2, 0.4]}]},
                       {"name": "Torch", "components": [{"type": "Torch", "_torchPosition": {"ref": "Anchor"}}]})",
                    "bench.json"))
        std::abort();
    Transform& camera = world.Object("Camera").transform();
    CameraShake& shake = *CameraShake::Instance();
    float yaw = 0;
    auto frame = [&] {
        yaw += 1.5f;
        camera.SetEulerAngles(vec3(0, yaw, 0));
        if (world.engine().time().FrameCount() % 30 == 0) shake.TriggerShake();
        world.Frames();
    };
    for (int i = 0; i < 120; ++i) frame();  // first frames and warm-up
    const long before = test::Allocations();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(double(test::Allocations() - before) / double(state.iterations()));
}
BENCHMARK(BM_AidsFrame);

}  // namespace

// No side-by-side ratios: the table, and a failing exit status when a benchmark failed.
int main(int argc, char** argv) { return ovelka::bench::RunWithRatios(argc, argv, {}); }

// sandbox_bench: whole headless frames of the Sandbox as the runner plays it (every service installed): standing
// idle, and walking a circle with a gamepad (left stick forward, right stick turning), beside a frame of the empty
// scene with the same services; and the walk with 10,000 static box colliders below the floor that nothing touches.
// Goals: an idle frame at most 60,000 instructions (scripts/bench --instructions), the colliders add under 1%, no
// allocation per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "support/AllocationCounter.h"
#include "support/WorldCore.h"

namespace ovelka {
namespace {

struct Game : test::WorldCore {
    bool ok = false;

    Game(const std::string& scene, const std::string& script, int staticColliders = 0) {
        if (!LoadFile("scenes/" + scene + ".json")) return;
        for (int i = 0; i < staticColliders; ++i) {
            GameObject& go = engine().scene().CreateObject("Buried");
            go.transform().SetPosition({float(i % 100) * 2 - 100, -20, float(i / 100) * 2 - 100});
            go.AddComponent<BoxCollider>();
        }
        if (!script.empty() && !engine().Get<input::InputSystem>()->LoadScriptText(script, "bench").empty()) return;
        for (int i = 0; i < 120; ++i) Frames();  // past the first frames, the stick's walk under way
        ok = true;
    }
};

void Frames(benchmark::State& state, const std::string& scene, const std::string& script, int staticColliders = 0) {
    Game game(scene, script, staticColliders);
    if (!game.ok) return state.SkipWithError(("the " + scene + " scene or its script did not load").c_str());
    const long before = test::Allocations();
    for (auto _ : state) game.Frames();
    state.counters["allocs/frame"] = double(test::Allocations() - before) / double(state.iterations());
}

constexpr const char* kCircleWalk = "0 pad 0 added\n0 pad 0 axis leftY 1\n0 pad 0 axis rightX 0.4\n";

void BM_SandboxIdle(benchmark::State& state) { Frames(state, "Sandbox", ""); }
void BM_SandboxWalk(benchmark::State& state) { Frames(state, "Sandbox", kCircleWalk); }
void BM_EmptyScene(benchmark::State& state) { Frames(state, "Empty", ""); }
void BM_SandboxWalkBuried(benchmark::State& state) { Frames(state, "Sandbox", kCircleWalk, 10000); }
BENCHMARK(BM_SandboxIdle);
BENCHMARK(BM_SandboxWalk);
BENCHMARK(BM_EmptyScene);
BENCHMARK(BM_SandboxWalkBuried);

}  // namespace
}  // namespace ovelka

int main(int argc, char** argv) {
    using namespace ovelka;
    return bench::RunWithRatios(
        argc, argv,
        {{"Sandbox idle frame / empty scene frame", {"BM_SandboxIdle", BM_SandboxIdle}, {"BM_EmptyScene", BM_EmptyScene}},
         {"Sandbox walking frame / idle frame", {"BM_SandboxWalk", BM_SandboxWalk}, {"BM_SandboxIdle", BM_SandboxIdle}},
         {"Sandbox walk with 10,000 buried static colliders / without", {"BM_SandboxWalkBuried", BM_SandboxWalkBuried},
          {"BM_SandboxWalk", BM_SandboxWalk}, 1.01}});
}

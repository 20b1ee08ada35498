// devtools_bench: what the developer tools (F1) cost a whole headless frame of GhostLab with the ghost on her ring
// and the player hidden:
// hidden, beside the same frame without the tools installed (goal: at most 1.01 times, no allocation per frame);
// shown, with the colliders, the navigation mesh, her path and her drawing collected and her panel filled, for
// information.
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/WorldCore.h"
#include "RatioReporter.h"
#include "enemy/Ovelka.h"
#include "platform/render/DeveloperTools.h"
#include "player/MovementController.h"

namespace ovelka {
namespace {

enum Tools : int64_t { None, Hidden, Shown };

struct Lab : test::WorldCore {
    bool ok = false;
    explicit Lab(Tools tools)
        : WorldCore({.services = tools == None ? app::service::All & ~app::service::DeveloperTools
                                               : app::service::All}) {
        if (!LoadFile("scenes/GhostLab.json")) return;
        auto* ghost = engine().scene().FindObjectOfType<Ovelka>();
        if (!ghost) return;
        // The player hidden in the hall, so that she patrols on and never kills.
        engine().scene().Find("Pursuer")->SetActive(false);
        Frames();
        engine().scene().Find("Player")->GetComponent<MovementController>()->TogglePlayerState(vec3(0, 0.02f, 0),
                                                                                              false, 0);
        Frames(30);
        ghost->ActivateOvelka();
        if (tools == Shown) Service<render::DeveloperTools>().SetShown(true);
        Frames(300);  // out on her ring, capacities grown
        ok = ghost->CurrentState() == Ovelka::State::Patrol;
    }
};

void BM_GhostLabFrame(benchmark::State& state) {
    const auto tools = Tools(state.range(0));
    Lab lab(tools);
    if (!lab.ok) return state.SkipWithError("GhostLab did not load, or she is not patrolling");
    render::DeveloperTools* devtools = lab.engine().Get<render::DeveloperTools>();
    const long before = test::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        lab.Frames();
        if (tools == Shown) benchmark::DoNotOptimize(devtools->FillPanel("Ghost"));
        ++frames;
    }
    state.counters["allocs/frame"] = double(test::Allocations() - before) / double(std::max<int64_t>(frames, 1));
    state.counters["lines"] = double(lab.engine().debugDraw().Lines().size());
}

BENCHMARK(BM_GhostLabFrame)->ArgName("tools")->Arg(None)->Arg(Hidden)->Arg(Shown)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ovelka

int main(int argc, char** argv) {
    using namespace ovelka;
    std::vector<bench::Ratio> ratios = {
        {"frame with the tools hidden / without them", {"BM_GhostLabFrame", BM_GhostLabFrame, {Hidden}},
         {"BM_GhostLabFrame", BM_GhostLabFrame, {None}}, 1.01},
        {"frame with the tools shown / hidden", {"BM_GhostLabFrame", BM_GhostLabFrame, {Shown}},
         {"BM_GhostLabFrame", BM_GhostLabFrame, {Hidden}}}};
    return bench::RunWithRatios(argc, argv, ratios);
}

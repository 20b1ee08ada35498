// Game flow and services: a load of a 500-object scene to its first frame, and the per-frame cost of the game
// manager, the connectivity check with its popup control, the ads manager and the ads and net services outside
// their transitions (the interstitial loaded, the probe answered): time and heap allocations per frame, and the
// ratio of a frame of the stand-in game scene's flow objects to a frame of an empty scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include "support/AllocationCounter.h"
#include "RatioReporter.h"
#include "platform/ads/HouseAds.h"
#include "platform/net/Net.h"
#include "services/AdMobAdsManager.h"
#include "services/CheckOnline.h"
#include "services/NoConnectionPopUpControl.h"
#include "support/WorldCore.h"

using namespace ovelka;

namespace {

constexpr const char* kFlow = R"(
    {"name": "Ads", "components": [{"type": "AdMobAdsManager"}]},
    {"name": "Ovelka", "id": "ovelka"}, {"name": "Respawn", "id": "respawn"}, {"name": "Planks", "id": "planks"},
    {"name": "Black", "id": "black", "active": false}, {"name": "Over", "id": "over", "active": false},
    {"name": "GameManager", "components": [{"type": "GameManager", "_ovelkaTransform": {"ref": "ovelka"},
        "_playerRespawnPoint": {"ref": "respawn"}, "_blackPanel": {"ref": "black"}, "_gameOverPanel": {"ref": "over"},
        "_barricadingPlanks": {"ref": "planks"}}]},
    {"name": "PopUp", "id": "popup", "active": false, "components": [{"type": "NoConnectionPopUp"}]},
    {"name": "Connectivity", "id": "check", "components": [{"type": "CheckOnline"},
        {"type": "NoConnectionPopUpControl", "_noConnectionPopUp": {"ref": "popup"}, "_checkOnline": {"ref": "check"}}]}
)";

struct Headless : test::WorldCore {
    // Reachability none: the check settles at once, with no request; the interstitial loads within a second.
    explicit Headless(const char* objects) {
        Service<net::Net>().ForceReachability(net::NetworkReachability::NotReachable);
        if (!Load(objects, "bench.json")) std::abort();
        Frames(120);
    }
};

// The flow's own per-frame work, called as the frame calls it. Not inlined, so that callgrind can count it
// (--toggle-collect=*FlowStep*).
[[gnu::noinline]] void FlowStep(ads::AdNetwork& ads, net::Net& network, CheckOnline& check,
                                NoConnectionPopUpControl& control) {
    ads.Input();
    network.Input();
    check.Update();
    control.Update();
}

void BM_FlowPerFrame(benchmark::State& state) {
    Headless h(kFlow);
    Scene& scene = h.engine().scene();
    auto* check = scene.FindObjectOfType<CheckOnline>();
    auto* control = scene.FindObjectOfType<NoConnectionPopUpControl>();
    check->_onlineFlag = true;  // the steady state of a playable game
    ads::AdNetwork* ads = h.engine().Get<ads::AdNetwork>();
    net::Net* network = h.engine().Get<net::Net>();
    if (!scene.FindObjectOfType<AdMobAdsManager>()->InterstitialReady()) std::abort();
    const long before = test::Allocations();
    for (auto _ : state) FlowStep(*ads, *network, *check, *control);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(test::Allocations() - before) / double(state.iterations()));
}
BENCHMARK(BM_FlowPerFrame);

// Whole frames of the flow objects, and of an empty scene, taken in turns so that both see the same machine.
void FramePair(benchmark::State& state, bool flow) {
    static Headless withFlow(kFlow), empty("");
    withFlow.engine().scene().FindObjectOfType<CheckOnline>()->_onlineFlag = true;
    Headless& h = flow ? withFlow : empty;
    Headless& other = flow ? empty : withFlow;
    const long before = test::Allocations();
    long skipped = 0;
    for (auto _ : state) {
        h.Frames();
        state.PauseTiming();
        const long a = test::Allocations();
        other.Frames();
        skipped += test::Allocations() - a;
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(double(test::Allocations() - before - skipped) / double(state.iterations()));
}
void BM_FrameWithFlow(benchmark::State& state) { FramePair(state, true); }
void BM_FrameEmpty(benchmark::State& state) { FramePair(state, false); }
BENCHMARK(BM_FrameWithFlow);
BENCHMARK(BM_FrameEmpty);

// Not inlined, for callgrind (--toggle-collect=*LoadAndDraw*).
[[gnu::noinline]] void LoadAndDraw(Headless& h, const std::string& path) {
    h.engine().scenes().LoadSceneFile(path);
    h.Frames();
    if (h.engine().scene().Objects().size() != 500) std::abort();
}

// A 500-object scene from its file to the end of its first frame: read, build, wake, first frames.
void BM_SceneLoadToFirstFrame(benchmark::State& state) {
    const std::string path = "/tmp/ovelka-bench-500.json";
    {
        std::ofstream out(path);
        out << R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]})";
        for (int i = 0; i < 499; ++i)
            out << R"(, {"name": "Prop )" << i << R"(", "position": [)" << (i % 25) << ", 0, " << (i / 25)
                << R"(], "components": [{"type": "MeshRenderer", "mesh": "Box"}, {"type": "BoxCollider"}]})";
        out << "]}";
    }
    Headless h("");
    for (auto _ : state) LoadAndDraw(h, path);
}
BENCHMARK(BM_SceneLoadToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv, {{"flow frame / empty frame", {"BM_FrameWithFlow", BM_FrameWithFlow}, {"BM_FrameEmpty", BM_FrameEmpty}, 1.05}});
}

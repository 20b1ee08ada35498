// One frame of the core loop with N behaviours whose every-frame hook is empty and 100 waiting sequences, beside a
// plain loop of virtual calls over the same behaviours. Goals: the frame costs at most 1.5 times the plain loop, and
// allocates nothing in steady state.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

#include "support/AllocationCounter.h"
#include "RatioReporter.h"
#include "platform/core/Engine.h"
#include "support/WorldCore.h"

using namespace ovelka;

namespace {

struct Idle : Behaviour {
    void Update() override { benchmark::ClobberMemory(); }
};

struct Waiter : Behaviour {
    GameSequence Wait() { co_await WaitSeconds(1e9f); }
    RealtimeSequence WaitReal() { co_await WaitMs(1 << 30); }
};

struct World : test::WorldCore {
    std::vector<Behaviour*> behaviours;

    explicit World(int count) : WorldCore({.services = app::service::None}) {
        for (int i = 0; i < count; ++i) {
            const std::string name = std::string("B").append(std::to_string(i));  // not "B" + ...: GCC 12 -Wrestrict
            behaviours.push_back(scene().CreateObject(name).AddComponent<Idle>());
        }
        auto* w = scene().CreateObject("Waiter").AddComponent<Waiter>();
        for (int i = 0; i < 50; ++i) {
            w->Wait();
            w->WaitReal();
        }
        Frames(2);  // first frames
    }
};

// Both loops walk the same world, so that they meet the same memory layout.
World& WorldOf(int count) {
    static std::map<int, std::unique_ptr<World>> worlds;
    auto& w = worlds[count];
    if (!w) w = std::make_unique<World>(count);
    return *w;
}

void BM_CoreFrame(benchmark::State& state) {
    World& world = WorldOf(int(state.range(0)));
    const long before = test::Allocations();
    for (auto _ : state) world.Frames();
    state.counters["allocs/frame"] = double(test::Allocations() - before) / double(state.iterations());
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    World& world = WorldOf(int(state.range(0)));
    for (auto _ : state)
        for (Behaviour* b : world.behaviours) b->Update();
}

BENCHMARK(BM_CoreFrame)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench::Ratio> ratios;
    for (int64_t n : {1000, 10000})
        ratios.push_back({"frame / plain loop, " + std::to_string(n) + " behaviours",
                          {"BM_CoreFrame", BM_CoreFrame, {n}},
                          {"BM_PlainVirtualLoop", BM_PlainVirtualLoop, {n}},
                          1.5});
    return bench::RunWithRatios(argc, argv, ratios);
}

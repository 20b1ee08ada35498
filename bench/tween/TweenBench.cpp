// 10,000 position tweens with the OutQuad curve, playing back and forth for ever, one frame per iteration: through
// our tween engine (a whole engine frame) and through tweeny stepping the same tweens and writing the same
// transforms. Prints the cost ratio and the heap allocations per frame of our engine in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <tweeny/tweeny.h>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace {
std::atomic<uint64_t> gAllocations{0};
}

// Every allocation of the process is counted; the frees match the mallocs below (GCC cannot see that).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace ovelka {
namespace {

constexpr int Count = 10000;
constexpr double FrameSeconds = 0.016;
constexpr int FrameMs = 16;

vec3 StartOf(int i) { return {float(i % 100), 0, float(i / 100)}; }
vec3 EndOf(int i) { return StartOf(i) + vec3(1, 2, 3); }
float DurationOf(int i) { return 0.5f + float(i % 7) * 0.25f; }

struct World {
    ManualClock clock;
    Engine engine{clock, {.settingsDir = "/tmp", .probeUrl = "http://127.0.0.1:9/", .headless = true}};
    std::vector<Transform*> transforms;
    World() {
        for (int i = 0; i < Count; ++i) {
            Transform& t = engine.scene().CreateObject("Box").transform();
            t.SetPosition(StartOf(i));
            transforms.push_back(&t);
        }
    }
    void Frame() {
        clock.Advance(FrameSeconds);
        engine.Frame();
    }
};

void OurTweens(benchmark::State& state) {
    World w;
    w.engine.AddSystem(std::make_unique<tween::TweenSystem>(w.engine));
    for (int i = 0; i < Count; ++i)
        tween::Move(*w.transforms[i], EndOf(i), DurationOf(i))
            .SetEase(tween::Ease::OutQuad)
            .SetLoops(-1, tween::LoopType::Yoyo);
    for (int i = 0; i < 10; ++i) w.Frame();  // into steady state
    const uint64_t before = gAllocations.load();
    for (auto _ : state) w.Frame();
    state.counters["allocs/frame"] = double(gAllocations.load() - before) / double(state.iterations());
    benchmark::DoNotOptimize(w.transforms.back()->Position());
}

void Tweeny(benchmark::State& state) {
    World w;
    using Tween = tweeny::tween<float, float, float>;
    std::vector<Tween> tweens;
    tweens.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        const vec3 a = StartOf(i), b = EndOf(i);
        tweens.push_back(tweeny::from(a.x, a.y, a.z)
                             .to(b.x, b.y, b.z)
                             .during(int(DurationOf(i) * 1000))
                             .via(tweeny::easing::quadraticOut));
    }
    const auto frame = [&] {
        for (int i = 0; i < Count; ++i) {
            Tween& t = tweens[i];
            // Back and forth for ever, as a Yoyo loop.
            if (t.progress() >= 1.0f) t.backward();
            if (t.progress() <= 0.0f) t.forward();
            const auto& v = t.step(FrameMs);
            w.transforms[i]->SetPosition({std::get<0>(v), std::get<1>(v), std::get<2>(v)});
        }
    };
    for (int i = 0; i < 10; ++i) frame();
    const uint64_t before = gAllocations.load();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] = double(gAllocations.load() - before) / double(state.iterations());
    benchmark::DoNotOptimize(w.transforms.back()->Position());
}

BENCHMARK(OurTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tweeny)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per frame and allocations per frame for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            perFrame[r.benchmark_name()] = r.GetAdjustedRealTime();
            if (auto it = r.counters.find("allocs/frame"); it != r.counters.end())
                allocations[r.benchmark_name()] = it->second.value;
        }
    }
    std::map<std::string, double> perFrame, allocations;
};

}  // namespace
}  // namespace ovelka

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ovelka::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto ours = reporter.perFrame.find("OurTweens"), theirs = reporter.perFrame.find("Tweeny");
    if (ours == reporter.perFrame.end() || theirs == reporter.perFrame.end()) return 0;  // filtered
    std::printf("\n%d position tweens per frame: ours %.1f us, tweeny %.1f us, ratio %.2f (goal: at most 1)\n",
                ovelka::Count, ours->second, theirs->second, ours->second / theirs->second);
    std::printf("heap allocations per frame in steady state: %.0f (goal: 0); %llu in the whole run\n",
                reporter.allocations["OurTweens"], static_cast<unsigned long long>(gAllocations.load()));
    return 0;
}

// 10,000 position tweens with the OutQuad curve, playing back and forth for ever, one frame per iteration: through
// our tween engine (a whole engine frame) and through tweeny stepping the same tweens and writing the same
// transforms. Prints the cost ratio and the heap allocations per frame of our engine in steady state.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <tweeny/tweeny.h>
#include <vector>

#include "support/AllocationCounter.h"
#include "RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "support/WorldCore.h"

namespace ovelka {
namespace {

constexpr int Count = 10000;
constexpr double FrameSeconds = 0.016;
constexpr int FrameMs = 16;

vec3 StartOf(int i) { return {float(i % 100), 0, float(i / 100)}; }
vec3 EndOf(int i) { return StartOf(i) + vec3(1, 2, 3); }
float DurationOf(int i) { return 0.5f + float(i % 7) * 0.25f; }

struct World : test::WorldCore {
    std::vector<Transform*> transforms;
    World() : WorldCore({.services = app::service::None}) {
        for (int i = 0; i < Count; ++i) {
            Transform& t = scene().CreateObject("Box").transform();
            t.SetPosition(StartOf(i));
            transforms.push_back(&t);
        }
    }
    void Frame() { Step(FrameSeconds); }
};

void OurTweens(benchmark::State& state) {
    World w;
    w.engine().AddSystem(std::make_unique<tween::TweenSystem>(w.engine()));
    for (int i = 0; i < Count; ++i)
        tween::Move(*w.transforms[i], EndOf(i), DurationOf(i))
            .SetEase(tween::Ease::OutQuad)
            .SetLoops(-1, tween::LoopType::Yoyo);
    for (int i = 0; i < 10; ++i) w.Frame();  // into steady state
    const long before = test::Allocations();
    for (auto _ : state) w.Frame();
    state.counters["allocs/frame"] = double(test::Allocations() - before) / double(state.iterations());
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
    const long before = test::Allocations();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] = double(test::Allocations() - before) / double(state.iterations());
    benchmark::DoNotOptimize(w.transforms.back()->Position());
}

BENCHMARK(OurTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tweeny)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ovelka

int main(int argc, char** argv) {
    using namespace ovelka;
    return bench::RunWithRatios(
        argc, argv, {{"position tweens per frame: ours / tweeny", {"OurTweens", OurTweens}, {"Tweeny", Tweeny}, 1, 50}});
}

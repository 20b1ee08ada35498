// Frame-time statistics: the percentiles by nearest rank over the ring, the ring's wrap, the phases' CPU times, and
// the block printed at exit.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/FrameStats.h"

using namespace ovelka;

namespace {

FrameStats WithTimes(const std::vector<double>& ms, int capacity = 100) {
    FrameStats s(capacity);
    for (double t : ms) s.Record(t, {});
    return s;
}

}  // namespace

TEST(FrameStats, PercentilesAreNearestRanksOfTheFramesKept) {
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i);  // 1 .. 100 ms, in order
    std::vector<double> spiky(99, 1.0);
    spiky.push_back(50);
    const struct {
        const char* what;
        std::vector<double> times;
        int capacity;
        double p95, p99, mean, worst;
    } cases[] = {
        {"one frame", {7}, 100, 7, 7, 7, 7},
        {"1 to 100 ms", hundred, 100, 95, 99, 50.5, 100},
        {"one spike in a hundred", spiky, 100, 1, 1, 1.49, 50},
        // The ring keeps the last ten (91 .. 100); mean and worst are of every frame.
        {"wrapped ring", hundred, 10, 100, 100, 50.5, 100},
        {"three frames", {3, 1, 2}, 100, 3, 3, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameStats s = WithTimes(c.times, c.capacity);
        EXPECT_EQ(s.Frames(), int64_t(c.times.size()));
        EXPECT_DOUBLE_EQ(s.Percentile(95), c.p95);
        EXPECT_DOUBLE_EQ(s.Percentile(99), c.p99);
        EXPECT_NEAR(s.MeanMs(), c.mean, 1e-9);
        EXPECT_DOUBLE_EQ(s.WorstMs(), c.worst);
    }
    EXPECT_EQ(WithTimes({}).Percentile(99), 0);
}

TEST(FrameStats, TimesEachPhaseOfAFrameAndDropsAFrameBegunAgain) {
    FrameStats s;
    s.EndPhase(FramePhase::Input);  // outside a frame: nothing
    s.EndFrame();
    EXPECT_EQ(s.Frames(), 0);

    s.BeginFrame();
    s.BeginFrame();  // the first is dropped
    volatile double sink = 0;
    for (int i = 0; i < 2000000; ++i) sink = sink + std::sqrt(double(i));  // CPU time in the physics phase
    s.EndPhase(FramePhase::Physics);
    s.EndPhase(FramePhase::Present);
    s.EndFrame();
    EXPECT_EQ(s.Frames(), 1);
    EXPECT_GT(s.PhaseMeanMs(FramePhase::Physics), 0);
    EXPECT_GE(s.PhaseMeanMs(FramePhase::Physics), s.PhaseMeanMs(FramePhase::Present));
    EXPECT_EQ(s.PhaseMeanMs(FramePhase::Update), 0);  // skipped
    EXPECT_GE(s.WorstMs(), s.PhaseMeanMs(FramePhase::Physics) * 0.5);  // the wall time holds the phase's CPU time
}

TEST(FrameStats, TheSummaryNamesTheCountTheFiguresAndEveryPhase) {
    FrameStats s(2);
    std::array<double, FrameStats::kPhases> phases{};
    phases[int(FramePhase::Present)] = 0.25;
    s.Record(1, phases);
    s.Record(2, phases);
    s.Record(4, phases);
    EXPECT_EQ(s.Summary(),
              "ovelka: frame statistics, 3 frames (percentiles of the last 2)\n"
              "  frame time ms: mean 2.333, 95th percentile 4.000, 99th percentile 4.000, worst 4.000\n"
              "  CPU ms per frame: events 0.000, input 0.000, physics 0.000, update 0.000, late update 0.000, "
              "present 0.250, swap 0.000\n");
}

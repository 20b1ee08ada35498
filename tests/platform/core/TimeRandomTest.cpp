/*
 * Checks the engine's clocks, its random source and its noise function. The clock tests advance a
 * world by chosen amounts and compare the number of fixed steps, game time and real time under
 * different time scales. The random and noise tests need no world: they draw many values and check
 * bounds, repeatability and smoothness.
 */
#include <gtest/gtest.h>
#include "support/World.h"


using namespace ovelka;

namespace {

struct StepCounter : Behaviour {
    int steps = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
        ++steps;
        seenDelta = engine().time().DeltaTime();
    }
};

class Clocks : public ::testing::Test {
protected:
    test::World world{{.services = app::service::None}};
};

TEST_F(Clocks, FixedStepsFollowScaledGameTime) {
    auto* counter = world.scene().CreateObject("C").AddComponent<StepCounter>();
    world.Step(0.001);  // its first frame: Start
    // Steps taken during the first frame are dropped, so the count covers just the second that
    // follows.
    counter->steps = 0;
    world.Seconds(1.0);
    // 1 s / 0.02 s = 50 steps; at half speed only 0.5 s of game time passes, which gives 25.
    EXPECT_EQ(counter->steps, 50);
    EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f) << "inside a physics step the delta is the fixed step";
    world.engine().time().SetTimeScale(0.5f);
    counter->steps = 0;
    world.Seconds(1.0);
    EXPECT_EQ(counter->steps, 25);
    world.engine().time().SetTimeScale(0);
    counter->steps = 0;
    world.Seconds(1.0);
    EXPECT_EQ(counter->steps, 0);
    EXPECT_NEAR(world.engine().time().DeltaTime(), 0.0f, 1e-9);
    // The unscaled delta still shows the 1/60 s frames that Seconds advances by, even with the
    // scale at 0.
    EXPECT_NEAR(world.engine().time().UnscaledDeltaTime(), 1.0f / 60, 1e-6);
}

TEST_F(Clocks, ALongFrameCountsAsAtMostAThirdOfASecondOfGameTime) {
    const double before = world.engine().time().GameTime();
    world.Step(5.0);
    EXPECT_NEAR(world.engine().time().GameTime() - before, Time::MaximumDeltaTime, 1e-9);
    // Only game time is capped; the real clock takes the full 5 s.
    EXPECT_NEAR(world.engine().time().RealTime(), 5.0, 1e-9);
}

TEST(RandomSource, RangesStayInsideTheirBoundsAndSeedsRepeat) {
    Random a(42), b(42), c(43);
    bool differs = false, sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int n = a.Range(0, 3);
        ASSERT_EQ(n, b.Range(0, 3));
        ASSERT_GE(n, 0);
        // The integer range leaves out its upper end, so Range(0, 3) gives 0, 1 or 2, while the
        // float range may reach its own.
        ASSERT_LT(n, 3);
        sawLow |= n == 0;
        sawHigh |= n == 2;
        const float f = a.Range(-1.0f, 1.0f);
        ASSERT_EQ(f, b.Range(-1.0f, 1.0f));
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // a and b have moved on by now, so a fresh source with seed 42 is needed to compare first
    // draws with seed 43.
    Random d(42);
    for (int i = 0; i < 10; ++i) differs |= c.Range(0, 1000) != d.Range(0, 1000);
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its lower end";
}

TEST(Noise, PerlinIsSmoothAndStaysInZeroToOne) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            // The steps are not whole numbers, so the samples fall between lattice points; at
            // whole coordinates gradient noise is zero, which this function maps to 0.5.
            const float x = i * 0.173f, y = j * 0.219f;
            const float v = PerlinNoise(x, y);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            ASSERT_LT(std::abs(PerlinNoise(x + 0.001f, y) - v), 0.01f) << "continuous at " << x << "," << y;
        }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.6f) << "uses most of its range";
    EXPECT_FLOAT_EQ(PerlinNoise(3, 7), 0.5f);
}

}  // namespace

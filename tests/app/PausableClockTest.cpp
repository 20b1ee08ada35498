/*
 * Moves a hand-driven source clock through pauses and checks that the paused time never shows in
 * the reading.
 */
#include <gtest/gtest.h>

#include "app/PausableClock.h"

using namespace ovelka;
using ovelka::app::PausableClock;

TEST(PausableClock, StandsStillWhilePausedAndGoesOnWithoutAJump) {
    ManualClock source;
    PausableClock clock(source);
    source.Advance(1);
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), 1);
    clock.SetPaused(true);
    source.Advance(5);
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), 1);
    clock.SetPaused(true);  // again: nothing changes
    source.Advance(2);
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), 1);
    clock.SetPaused(false);
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), 1) << "the time away is not counted";
    source.Advance(0.5);
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), 1.5);
    // Resuming a running clock must be harmless; of the later 3.25 s only the 0.25 s after
    // resuming counts: 1.5 + 0.25 = 1.75.
    clock.SetPaused(false);
    clock.SetPaused(true);
    source.Advance(3);
    clock.SetPaused(false);
    source.Advance(0.25);
    EXPECT_DOUBLE_EQ(clock.NowSeconds(), 1.75);
}

// Paired.h: compares two per-frame workloads in the same run. Timing: rounds alternate between them (which side goes
// first alternates as well) and the ratio quoted is the median of the rounds' ratios, so that a machine's drift hits
// both sides alike. Instructions: under callgrind (scripts/bench-callgrind) each side runs a fixed number of frames
// between zeroed counters and a dump, which the script reads. Allocations are counted over every timed frame.
#pragma once

#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AllocationCounter.h"

namespace ovelka::bench {

struct PairedSide {
    std::string name;
    void (*frame)(void* context);  // one frame of the side's work
    void* context;
};

template <class F>
PairedSide Side(std::string name, F& frame) {
    return {std::move(name), [](void* c) { (*static_cast<F*>(c))(); }, &frame};
}

// Prints "label: time ratio R (goal <= G), allocations/frame A and B" for measured / baseline. between, when given,
// runs untimed after each side's round (full engine frames that let the round's tweens end, as the game's would).
inline void ComparePaired(const char* label, double goal, const PairedSide& measured, const PairedSide& baseline,
                          const PairedSide* between = nullptr, int rounds = 41, int framesPerRound = 400) {
    using Clock = std::chrono::steady_clock;
    auto run = [&](const PairedSide& s, long& allocations) {
        const long before = Allocations();
        const auto t0 = Clock::now();
        for (int i = 0; i < framesPerRound; ++i) s.frame(s.context);
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        allocations += Allocations() - before;
        if (between) between->frame(between->context);
        return t;
    };
    long am = 0, ab = 0;
    run(measured, am), run(baseline, ab);  // warm-up
    am = ab = 0;
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        double tm, tb;
        if (r % 2 == 0) {
            tm = run(measured, am);
            tb = run(baseline, ab);
        } else {
            tb = run(baseline, ab);
            tm = run(measured, am);
        }
        ratios.push_back(tm / tb);
    }
    std::nth_element(ratios.begin(), ratios.begin() + rounds / 2, ratios.end());
    const double frames = double(rounds) * framesPerRound;
    std::printf("%s (%s / %s): paired time ratio %.3f (median of %d rounds; goal <= %.2f), allocations/frame %.3g and "
                "%.3g\n",
                label, measured.name.c_str(), baseline.name.c_str(), ratios[size_t(rounds / 2)], rounds, goal,
                double(am) / frames, double(ab) / frames);
}

// Under callgrind started with --instr-atstart=no: the side's frames between zeroed counters and a dump named for
// the side. Outside valgrind it does nothing.
inline void CountInstructions(const PairedSide& side, int frames = 2000) {
    if (!RUNNING_ON_VALGRIND) return;
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) side.frame(side.context);
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT(side.name.c_str());
    std::printf("callgrind frames: %d\n", frames);
}

}  // namespace ovelka::bench

/*
 * Times frames and formats the figures as text. BeginFrame stamps a wall clock and a CPU clock,
 * EndPhase charges the CPU time since the previous mark to a phase, and EndFrame hands both
 * results to Record. Record fills the ring, which Percentile reads, and the running totals, which
 * give the means and the worst time over all recorded frames.
 */
#include "FrameStats.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace ovelka {

namespace {
double NowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}
}  // namespace

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Events: return "events";
        case FramePhase::Input: return "input";
        case FramePhase::Physics: return "physics";
        case FramePhase::Update: return "update";
        case FramePhase::LateUpdate: return "late update";
        case FramePhase::Present: return "present";
        case FramePhase::Swap: return "swap";
        case FramePhase::Count: break;
    }
    return "?";
}

// At least one slot is kept, since Record indexes the ring and takes a remainder by its size.
FrameStats::FrameStats(int capacity) : _ring(size_t(std::clamp(capacity, 1, 1000000))) {}

void FrameStats::BeginFrame() {
    _inFrame = true;
    _phaseMs.fill(0);
    _frameStartMs = NowMs(CLOCK_MONOTONIC);
    _lastMarkCpuMs = NowMs(CLOCK_THREAD_CPUTIME_ID);
}

void FrameStats::EndPhase(FramePhase phase) {
    if (!_inFrame) return;
    // This clock counts only the calling thread's running time: sleeping or blocking adds nothing,
    // and a frame's marks must come from one thread.
    const double cpu = NowMs(CLOCK_THREAD_CPUTIME_ID);
    _phaseMs[int(phase)] += cpu - _lastMarkCpuMs;
    _lastMarkCpuMs = cpu;
}

void FrameStats::EndFrame() {
    if (!_inFrame) return;
    _inFrame = false;
    Record(NowMs(CLOCK_MONOTONIC) - _frameStartMs, _phaseMs);
}

void FrameStats::Record(double frameMs, const std::array<double, kPhases>& phaseMs) {
    _ring[_next] = float(frameMs);
    _next = (_next + 1) % _ring.size();
    ++_frames;
    _totalMs += frameMs;
    _worstMs = std::max(_worstMs, frameMs);
    for (int i = 0; i < kPhases; ++i) _phaseTotalMs[i] += phaseMs[i];
}

double FrameStats::Percentile(double p) const {
    // Until the ring has wrapped, only the first _frames slots hold real times.
    const size_t kept = size_t(std::min<int64_t>(_frames, int64_t(_ring.size())));
    if (kept == 0) return 0;
    std::vector<float> sorted(_ring.begin(), _ring.begin() + std::ptrdiff_t(kept));
    // The nearest rank: the smallest time that at least p percent of the frames kept do not exceed.
    const size_t rank = size_t(std::ceil(std::clamp(p, 0.0, 100.0) / 100 * double(kept)));
    // With 10 frames kept, p = 95 gives ceil(9.5) = 10 and so index 9, the largest. Rank 0, from p
    // = 0, takes the smallest.
    const size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(index), sorted.end());
    return sorted[index];
}

std::string FrameStats::Summary() const {
    char line[256];
    std::string out;
    out.reserve(512);  // one allocation, whatever the figures' widths
    const int64_t kept = std::min<int64_t>(_frames, int64_t(_ring.size()));
    // The temporary string behind c_str() lives until this whole statement ends, so snprintf can
    // still read it.
    std::snprintf(line, sizeof line, "ovelka: frame statistics, %lld frames%s\n", static_cast<long long>(_frames),
                  kept < _frames ? (" (percentiles of the last " + std::to_string(kept) + ")").c_str() : "");
    out += line;
    std::snprintf(line, sizeof line, "  frame time ms: mean %.3f, 95th percentile %.3f, 99th percentile %.3f, worst %.3f\n",
                  MeanMs(), Percentile(95), Percentile(99), WorstMs());
    out += line;
    out += "  CPU ms per frame:";
    for (int i = 0; i < kPhases; ++i) {
        std::snprintf(line, sizeof line, "%s %s %.3f", i ? "," : "", FramePhaseName(FramePhase(i)),
                      PhaseMeanMs(FramePhase(i)));
        out += line;
    }
    out += "\n";
    return out;
}

}  // namespace ovelka

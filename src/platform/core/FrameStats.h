// FrameStats.h: what each frame took, as a player's run sees it (--stats): the wall time of every frame, and the
// CPU time of each phase of it. Frames go into a fixed ring made once, so keeping them allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ovelka {

// The phases of a frame, in their order: the window's events, then the engine's frame steps, then the buffer swap.
enum class FramePhase : uint8_t { Events, Input, Physics, Update, LateUpdate, Present, Swap, Count };
const char* FramePhaseName(FramePhase phase);

class FrameStats {
public:
    static constexpr int kPhases = int(FramePhase::Count);
    // [Limit: 1..1,000,000 frames] the ring: the percentiles are of the last this many frames
    explicit FrameStats(int capacity = 36000);

    // Starts a frame: its time runs from here to EndFrame. A frame begun again before it ended is dropped.
    void BeginFrame();
    // The CPU time since the last mark (the frame's start, or the phase before) is the phase's; the phases a
    // frame skips have none.
    void EndPhase(FramePhase phase);
    void EndFrame();
    // One frame's wall time and its phases' CPU times, as EndFrame records them. [Units: ms]
    void Record(double frameMs, const std::array<double, kPhases>& phaseMs);

    int64_t Frames() const { return _frames; }
    // The block printed at exit: the frame count, mean, 95th and 99th percentile and worst frame time, and the mean
    // CPU time of each phase. Milliseconds throughout.
    std::string Summary() const;

    // [Units: ms] of the frames kept, for the summary and tests
    double Percentile(double p) const;
    double MeanMs() const { return _frames ? _totalMs / double(_frames) : 0; }
    double WorstMs() const { return _worstMs; }
    double PhaseMeanMs(FramePhase phase) const { return _frames ? _phaseTotalMs[int(phase)] / double(_frames) : 0; }

private:
    std::vector<float> _ring;  // [Units: ms] the last frames' times, oldest first once it has wrapped
    size_t _next = 0;
    int64_t _frames = 0;
    double _totalMs = 0, _worstMs = 0;
    std::array<double, kPhases> _phaseTotalMs{};
    std::array<double, kPhases> _phaseMs{};  // of the frame under way
    double _frameStartMs = 0, _lastMarkCpuMs = 0;
    bool _inFrame = false;
};

}  // namespace ovelka

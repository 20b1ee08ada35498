// Time.h: game time (scaled by the time scale), real time (unscaled), and the fixed physics step.
#pragma once

#include <cstdint>

namespace ovelka {

class Time {
public:
    static constexpr double FixedDeltaTime = 0.02;  // seconds of game time per physics step
    static constexpr double MaximumDeltaTime = 1.0 / 3.0;  // a longer frame is counted as this much game time

    // Game time: seconds since start, scaled.
    double GameTime() const { return _inFixedStep ? _fixedTime : _time; }
    // Seconds of game time this frame; inside a physics step, the fixed step.
    float DeltaTime() const { return _inFixedStep ? float(FixedDeltaTime) : float(_deltaTime); }
    float FixedDelta() const { return float(FixedDeltaTime); }
    double FixedTime() const { return _fixedTime; }
    // Real time: unscaled.
    double RealTime() const { return _realTime; }
    float UnscaledDeltaTime() const { return float(_unscaledDeltaTime); }
    // The clock's seconds since start, going on through pauses: what device events and the input script are
    // timed by.
    double ClockTime() const { return _clockTime; }
    uint64_t FrameCount() const { return _frameCount; }

    // The game's time scale (an interstitial's pause sets 0).
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    // The developer overlay's own factor on top of the game's: 0 holds game time, 4 runs it four times as fast.
    // Neither scale changes the other, and neither undoes the engine's pause. [Limit: >= 0]
    float DeveloperScale() const { return _developerScale; }
    void SetDeveloperScale(float scale) { _developerScale = scale < 0 ? 0 : scale; }

    // Called by the engine: Start once, with the clock's reading at start-up; BeginFrame at each frame. A paused
    // frame takes the clock's reading and lets neither real nor game time go on.
    void Start(double realNow) { _lastReal = realNow; }
    void BeginFrame(double realNow, bool paused = false);
    // True while another fixed step is due; advances fixed time by one step.
    bool NextFixedStep();
    void EndFixedSteps() { _inFixedStep = false; }

private:
    double _time = 0, _deltaTime = 0;
    double _fixedTime = 0;
    double _realTime = 0, _unscaledDeltaTime = 0, _lastReal = -1, _clockTime = 0;
    float _timeScale = 1, _developerScale = 1;
    uint64_t _frameCount = 0;
    bool _inFixedStep = false;
};

}  // namespace ovelka

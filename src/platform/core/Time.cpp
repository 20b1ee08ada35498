#include "Time.h"

#include <algorithm>

namespace ovelka {

void Time::BeginFrame(double realNow, bool paused) {
    const double elapsed = _lastReal < 0 ? 0 : std::max(0.0, realNow - _lastReal);
    _clockTime += elapsed;
    _unscaledDeltaTime = paused ? 0 : elapsed;
    _lastReal = realNow;
    _realTime += _unscaledDeltaTime;
    _deltaTime = std::min(_unscaledDeltaTime, MaximumDeltaTime) * _timeScale * _developerScale;
    _time += _deltaTime;
    ++_frameCount;
}

bool Time::NextFixedStep() {
    // A small tolerance keeps 50 steps in a second of 60 frames from losing a step to rounding.
    if (_fixedTime + FixedDeltaTime > _time + 1e-9) {
        _inFixedStep = false;
        return false;
    }
    _fixedTime += FixedDeltaTime;
    _inFixedStep = true;
    return true;
}

}  // namespace ovelka

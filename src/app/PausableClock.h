// PausableClock.h: a clock that stands still while paused (the window in the background), so that the game does
// not see the time away as one long frame.
#pragma once

#include "platform/core/Clock.h"

namespace ovelka::app {

class PausableClock : public Clock {
public:
    explicit PausableClock(Clock& source) : _source(source) {}

    double NowSeconds() override { return (_paused ? _pausedAt : _source.NowSeconds()) - _away; }
    void SetPaused(bool paused) {
        if (paused == _paused) return;
        _paused = paused;
        if (paused) _pausedAt = _source.NowSeconds();
        else _away += _source.NowSeconds() - _pausedAt;
    }
    bool Paused() const { return _paused; }

private:
    Clock& _source;
    bool _paused = false;
    double _pausedAt = 0, _away = 0;
};

}  // namespace ovelka::app

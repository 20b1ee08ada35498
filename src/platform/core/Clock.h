// Clock.h: where real time comes from. The app uses the system clock; tests and the headless runner a manual one.
#pragma once

#include <chrono>

namespace ovelka {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double NowSeconds() = 0;  // seconds since an arbitrary start, never decreasing
};

class SystemClock : public Clock {
public:
    double NowSeconds() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now() - _start).count();
    }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

class ManualClock : public Clock {
public:
    double NowSeconds() override { return _now; }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now = 0;
};

}  // namespace ovelka

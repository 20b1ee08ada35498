// Navigation.h: what menus read from the keys and the gamepads: a step of the focus (arrow keys, d-pad, left stick,
// repeating while held), submit (Enter, the south button), cancel (Escape, Backspace, the system's back key, the east
// button) and pause (Escape, the back key, the start button). The input
// system updates it at every input step from the device events of the frame, so a press and release inside one
// frame still count.
#pragma once

#include <cstdint>

#include "Devices.h"
#include "InputEvent.h"

namespace ovelka::input {

enum class NavDirection : uint8_t { None, Up, Down, Left, Right };
const char* NavDirectionName(NavDirection direction);  // "none", "up", ...

class Navigation {
public:
    static constexpr float kStickThreshold = 0.5f;  // [Limit: 0..1] tilt of the left stick that counts as a push
    static constexpr double kRepeatDelay = 0.45;    // [Units: s of real time] held before the first repeat
    static constexpr double kRepeatInterval = 0.12; // [Units: s of real time] between later repeats

    // Before the frame's events.
    void BeginFrame();
    // Each device event of the frame, in order.
    void OnEvent(const InputEvent& e);
    // After the frame's events: the held direction of the devices, and its repeat.
    void EndFrame(const Devices& devices, double now);

    // This frame's results.
    NavDirection Move() const { return _move; }
    bool Submit() const { return _submit; }
    bool Cancel() const { return _cancel; }
    bool Pause() const { return _pause; }
    // Any of the three happened this frame.
    bool Any() const { return _move != NavDirection::None || _submit || _cancel; }

private:
    NavDirection _move = NavDirection::None;
    NavDirection _pressed = NavDirection::None;  // a direction key or button that went down this frame
    NavDirection _held = NavDirection::None;     // what the devices hold at the end of the frame
    double _nextRepeat = 0;
    bool _submit = false, _cancel = false, _pause = false;
};

}  // namespace ovelka::input

/*
 * Turns key and gamepad input into at most one focus step per frame, plus submit, cancel and pause
 * flags. BeginFrame clears the frame's results, OnEvent collects the presses, and EndFrame
 * combines them with what is still held to choose the step and time its repeats. The three have to
 * be called in that order each frame.
 */
#include "Navigation.h"

#include <cmath>

namespace ovelka::input {

namespace {

NavDirection KeyDirection(Key k) {
    switch (k) {
        case Key::UpArrow: return NavDirection::Up;
        case Key::DownArrow: return NavDirection::Down;
        case Key::LeftArrow: return NavDirection::Left;
        case Key::RightArrow: return NavDirection::Right;
        default: return NavDirection::None;
    }
}

NavDirection PadDirection(GamepadButton b) {
    switch (b) {
        case GamepadButton::DpadUp: return NavDirection::Up;
        case GamepadButton::DpadDown: return NavDirection::Down;
        case GamepadButton::DpadLeft: return NavDirection::Left;
        case GamepadButton::DpadRight: return NavDirection::Right;
        default: return NavDirection::None;
    }
}

// The stick's direction along its larger axis, once it is tilted past the threshold (y up).
NavDirection StickDirection(vec2 s) {
    if (std::max(std::abs(s.x), std::abs(s.y)) < Navigation::kStickThreshold) return NavDirection::None;
    // An exact diagonal counts as vertical, because the horizontal axis has to be strictly larger.
    if (std::abs(s.x) > std::abs(s.y)) return s.x > 0 ? NavDirection::Right : NavDirection::Left;
    return s.y > 0 ? NavDirection::Up : NavDirection::Down;
}

// Gives one direction however many are held: arrow keys come before gamepads, and on each gamepad
// the d-pad before the left stick.
NavDirection HeldDirection(const Devices& devices) {
    for (Key k : {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow})
        if (devices.keyboard.IsDown(k)) return KeyDirection(k);
    for (const GamepadState& g : devices.Gamepads()) {
        for (GamepadButton b :
             {GamepadButton::DpadUp, GamepadButton::DpadDown, GamepadButton::DpadLeft, GamepadButton::DpadRight})
            if (g.IsDown(b)) return PadDirection(b);
        if (NavDirection d = StickDirection(g.LeftStick()); d != NavDirection::None) return d;
    }
    return NavDirection::None;
}

}  // namespace

const char* NavDirectionName(NavDirection direction) {
    switch (direction) {
        case NavDirection::Up: return "up";
        case NavDirection::Down: return "down";
        case NavDirection::Left: return "left";
        case NavDirection::Right: return "right";
        case NavDirection::None: break;
    }
    return "none";
}

void Navigation::BeginFrame() {
    _move = _pressed = NavDirection::None;
    _submit = _cancel = _pause = false;
}

void Navigation::OnEvent(const InputEvent& e) {
    if (e.type == InputEvent::Type::KeyDown && e.code < size_t(Key::Count)) {
        const Key k = Key(e.code);
        // The last direction pressed in a frame wins, as there is one step per frame.
        if (NavDirection d = KeyDirection(k); d != NavDirection::None) _pressed = d;
        _submit |= k == Key::Enter;
        // Escape and Back raise both cancel and pause, Backspace only cancel; the reader picks the
        // flag that fits.
        _cancel |= k == Key::Escape || k == Key::Backspace || k == Key::Back;
        _pause |= k == Key::Escape || k == Key::Back;
    } else if (e.type == InputEvent::Type::GamepadButtonDown && e.code < size_t(GamepadButton::Count)) {
        const auto b = GamepadButton(e.code);
        if (NavDirection d = PadDirection(b); d != NavDirection::None) _pressed = d;
        _submit |= b == GamepadButton::South;
        _cancel |= b == GamepadButton::East;
        _pause |= b == GamepadButton::Start;
    }
}

void Navigation::EndFrame(const Devices& devices, double now) {
    const NavDirection held = HeldDirection(devices);
    if (_pressed != NavDirection::None) {
        _move = _pressed;  // a tap, even one released in the same frame
        _nextRepeat = now + kRepeatDelay;
    } else if (held != NavDirection::None && held != _held) {
        _move = held;  // the stick pushed over, or a second key taking over
        _nextRepeat = now + kRepeatDelay;
    } else if (held != NavDirection::None && now >= _nextRepeat) {
        _move = held;
        // Counted from now and not from the time that was due, so a long frame gives one step and
        // no burst to catch up.
        _nextRepeat = now + kRepeatInterval;
    }
    // Stored even when a press made the step, so a key still down next frame is not new and waits
    // for the delay. Storing None on release makes the next push of the stick step at once.
    _held = held;
}

}  // namespace ovelka::input

// Devices.h: the current state of the keyboard, the mouse and the connected gamepads.
#pragma once

#include <array>
#include <vector>

#include "Controls.h"
#include "platform/core/Math.h"

namespace ovelka::input {

// The kinds of device that bindings name and control schemes require.
enum class DeviceKind : uint8_t { Keyboard, Mouse, Pointer, Gamepad, Touchscreen };
const char* DeviceKindName(DeviceKind kind);  // "Keyboard", "Mouse", ...

struct KeyboardState {
    std::array<bool, size_t(Key::Count)> down{};
    bool IsDown(Key k) const { return down[size_t(k)]; }
};

struct MouseState {
    vec2 position{0};  // pixels, bottom-left origin
    vec2 delta{0};     // movement this frame
    vec2 scroll{0};    // wheel steps this frame
    std::array<bool, size_t(MouseButton::Count)> buttons{};
    bool used = false;  // it has moved or clicked since start: a mouse is there
    bool IsDown(MouseButton b) const { return buttons[size_t(b)]; }
};

struct GamepadState {
    int id = 0;
    std::array<float, size_t(GamepadAxis::Count)> axes{};
    std::array<bool, size_t(GamepadButton::Count)> buttons{};
    float Axis(GamepadAxis a) const { return axes[size_t(a)]; }
    bool IsDown(GamepadButton b) const { return buttons[size_t(b)]; }
    vec2 LeftStick() const { return {Axis(GamepadAxis::LeftX), Axis(GamepadAxis::LeftY)}; }
    vec2 RightStick() const { return {Axis(GamepadAxis::RightX), Axis(GamepadAxis::RightY)}; }
};

class Devices {
public:
    Devices() { _gamepads.reserve(8); }

    KeyboardState keyboard;
    MouseState mouse;

    const std::vector<GamepadState>& Gamepads() const { return _gamepads; }
    GamepadState* FindGamepad(int id);
    // Adds a gamepad (hot-plug); a second add of the same id changes nothing.
    void AddGamepad(int id);
    // Removes a gamepad; its controls read as released from then on.
    void RemoveGamepad(int id);

    // Which pointer moved or pressed last: the mouse or the touchscreen. <Pointer> bindings read that one.
    DeviceKind lastPointer = DeviceKind::Mouse;

private:
    std::vector<GamepadState> _gamepads;
};

}  // namespace ovelka::input

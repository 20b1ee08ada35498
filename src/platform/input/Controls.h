// Controls.h: the names of the keys, mouse buttons and gamepad controls, as binding paths and scripts spell them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ovelka::input {

enum class Key : uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Back,  // the system's back key (Android's back button or gesture)
    Count
};

enum class MouseButton : uint8_t { Left, Right, Middle, Count };

enum class GamepadButton : uint8_t {
    South, East, West, North, LeftShoulder, RightShoulder, Start, Select, LeftStickPress, RightStickPress,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

// Sticks in -1..1 with y up; triggers in 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Names as binding paths write them: "w", "leftShift", "upArrow", "digit1", "f5"; matched without regard to case.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);
std::optional<MouseButton> MouseButtonFromName(std::string_view name);  // "left", "right", "middle"
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);  // "buttonSouth", "start", "dpadUp", ...
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);  // "leftX", "leftTrigger", ...

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace ovelka::input

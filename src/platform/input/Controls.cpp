/*
 * Translates between control names and enum values through tables in which a name's position is
 * its enum value. The lookups by name share one linear search that ignores case and gives nullopt
 * for an unknown name. KeyName goes the other way by plain indexing.
 */
#include "Controls.h"

#include <array>
#include <cctype>
#include <string>

namespace ovelka::input {

namespace {

template <class E, size_t N>
std::optional<E> Lookup(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (EqualsIgnoreCase(names[i], name)) return E(i);
    return std::nullopt;
}

// The order must follow Key exactly: "d" at index 3 is Key::D, and "digit0" at 26 is Key::Digit0.
// A name left out would shift the ones after it.
constexpr std::array<std::string_view, size_t(Key::Count)> kKeyNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z",
    "digit0", "digit1", "digit2", "digit3", "digit4", "digit5", "digit6", "digit7", "digit8", "digit9",
    "space", "enter", "escape", "tab", "backspace",
    "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt",
    "upArrow", "downArrow", "leftArrow", "rightArrow",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "back"};

constexpr std::array<std::string_view, size_t(MouseButton::Count)> kMouseButtonNames = {"left", "right", "middle"};

constexpr std::array<std::string_view, size_t(GamepadButton::Count)> kGamepadButtonNames = {
    "buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder", "rightShoulder", "start", "select",
    "leftStickPress", "rightStickPress", "dpadUp", "dpadDown", "dpadLeft", "dpadRight"};

constexpr std::array<std::string_view, size_t(GamepadAxis::Count)> kGamepadAxisNames = {
    "leftX", "leftY", "rightX", "rightY", "leftTrigger", "rightTrigger"};

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<Key> KeyFromName(std::string_view name) { return Lookup<Key>(kKeyNames, name); }
// Key::Count and anything above it give an empty view instead of reading past the table.
std::string_view KeyName(Key key) { return key < Key::Count ? kKeyNames[size_t(key)] : std::string_view(); }
std::optional<MouseButton> MouseButtonFromName(std::string_view name) {
    return Lookup<MouseButton>(kMouseButtonNames, name);
}
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    return Lookup<GamepadButton>(kGamepadButtonNames, name);
}
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    return Lookup<GamepadAxis>(kGamepadAxisNames, name);
}

}  // namespace ovelka::input

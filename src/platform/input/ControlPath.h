// ControlPath.h: a binding path ("<Keyboard>/w", "<Gamepad>/rightStick", "<Pointer>/delta/x") parsed once, and the
// value it reads from the devices.
//
// Devices and their controls:
//   <Keyboard>/KEY                 keys by name (Controls.h): a..z, digit0..digit9, space, leftShift, upArrow, f1, ...
//   <Mouse>/leftButton, rightButton, middleButton, position, delta, scroll
//   <Pointer>/press, position, delta          the mouse or the touchscreen, whichever was used last
//   <Gamepad>/leftStick, rightStick, dpad, leftTrigger, rightTrigger, buttonSouth, ..., start, select, dpadUp, ...
//   <Touchscreen>/primaryTouch/press, primaryTouch/position, primaryTouch/delta (also without "primaryTouch/")
// A 2D control takes "/x" or "/y" for one of its axes.
#pragma once

#include <string>
#include <string_view>

#include "Devices.h"
#include "Touches.h"
#include "platform/core/FieldTraits.h"

namespace ovelka::input {

enum class ControlType : uint8_t { Button, Axis, Vector2 };
const char* ControlTypeName(ControlType type);  // "Button", "Axis", "Vector2"

// What a control reads: a value, its strength (0 for released or centred), and the device it came from.
struct ControlValue {
    vec2 value{0};
    float magnitude = 0;
    DeviceKind device = DeviceKind::Keyboard;
};

struct ControlPath {
    std::string text;  // as written
    DeviceKind device = DeviceKind::Keyboard;
    ControlType type = ControlType::Button;
    uint8_t control = 0;  // a Key, or the device's own control number
    int8_t axis = -1;     // 0 or 1 for "/x" or "/y" of a 2D control

    // Parses text; on failure returns false with the reason in error.
    static bool Parse(std::string_view text, ControlPath& out, std::string& error);

    ControlValue Read(const Devices& devices, const Touches& touches) const;
    bool Empty() const { return text.empty(); }
};

}  // namespace ovelka::input

namespace ovelka {

// A control path as a configured field: "<Keyboard>/leftShift"; an unknown path fails the scene load.
template <>
struct FieldTraits<input::ControlPath> {
    static constexpr const char* Kind = "control path";
    static void Read(const Json& j, input::ControlPath& out, FieldReader& r);
    static Json Write(const input::ControlPath& p) { return p.text; }
};

}  // namespace ovelka

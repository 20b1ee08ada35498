/*
 * Turns a textual control path into a device, a control number, a value type and an optional axis,
 * and later reads that control's current value from the device state. Names are resolved once, in
 * Parse, through the tables below; Read then works on the stored numbers without comparing
 * strings. The per-device readers build their results through Make, which adds the strength. A
 * pointer path is settled at each read, on the touchscreen or the mouse, whichever was used last.
 */
#include "ControlPath.h"

#include <cmath>

namespace ovelka::input {

namespace {

// ReadMouse uses the first three directly as indexes into the button states, so they stay at 0, 1
// and 2, in the order of MouseButton.
enum MouseControl : uint8_t { MouseLeft, MouseRight, MouseMiddle, MousePosition, MouseDelta, MouseScroll };
// Must number its controls like TouchControl: Read hands a pointer's number to ReadTouch
// unchanged.
enum PointerControl : uint8_t { PointerPress, PointerPosition, PointerDelta };
enum TouchControl : uint8_t { TouchPress, TouchPosition, TouchDelta };
// Gamepad controls: the buttons by their GamepadButton number, then these.
enum GamepadControl : uint8_t {
    // Starting at Count keeps these clear of the button numbers 0 to 13, so one uint8_t can hold
    // either: PadLeftStick is 14 and PadRightTrigger 18.
    PadLeftStick = uint8_t(GamepadButton::Count), PadRightStick, PadDpad, PadLeftTrigger, PadRightTrigger
};

struct Named {
    std::string_view name;
    uint8_t control;
    ControlType type;
};

constexpr Named kMouse[] = {{"leftButton", MouseLeft, ControlType::Button},
                            {"rightButton", MouseRight, ControlType::Button},
                            {"middleButton", MouseMiddle, ControlType::Button},
                            {"position", MousePosition, ControlType::Vector2},
                            {"delta", MouseDelta, ControlType::Vector2},
                            {"scroll", MouseScroll, ControlType::Vector2}};
constexpr Named kPointer[] = {{"press", PointerPress, ControlType::Button},
                              {"position", PointerPosition, ControlType::Vector2},
                              {"delta", PointerDelta, ControlType::Vector2}};
constexpr Named kTouch[] = {{"press", TouchPress, ControlType::Button},
                            {"position", TouchPosition, ControlType::Vector2},
                            {"delta", TouchDelta, ControlType::Vector2}};
// The triggers are typed as buttons, yet ReadGamepad gives their analog position rather than just
// 0 or 1.
constexpr Named kGamepadExtra[] = {{"leftStick", PadLeftStick, ControlType::Vector2},
                                   {"rightStick", PadRightStick, ControlType::Vector2},
                                   {"dpad", PadDpad, ControlType::Vector2},
                                   {"leftTrigger", PadLeftTrigger, ControlType::Button},
                                   {"rightTrigger", PadRightTrigger, ControlType::Button}};

template <size_t N>
const Named* Find(const Named (&table)[N], std::string_view name) {
    for (const Named& n : table)
        if (EqualsIgnoreCase(n.name, name)) return &n;
    return nullptr;
}

// Scalars travel in x. The strength is the length of a vector or the absolute value of x: (3, 4)
// gives 5 as a Vector2, and -0.5 gives 0.5 as a scalar.
ControlValue Make(vec2 v, ControlType type, DeviceKind device) {
    const float m = type == ControlType::Vector2 ? glm::length(v) : std::abs(v.x);
    return {v, m, device};
}

ControlValue ReadTouch(const Touches& touches, uint8_t control) {
    const Touch* t = touches.Primary();
    // With no primary touch, every control reads as zero, still marked as coming from the
    // touchscreen.
    if (!t) return {vec2(0), 0, DeviceKind::Touchscreen};
    switch (control) {
        case TouchPress: return Make(vec2(t->IsActive() ? 1.0f : 0.0f, 0), ControlType::Button, DeviceKind::Touchscreen);
        case TouchPosition: return Make(t->position, ControlType::Vector2, DeviceKind::Touchscreen);
        default: return Make(t->delta, ControlType::Vector2, DeviceKind::Touchscreen);
    }
}

ControlValue ReadMouse(const MouseState& m, uint8_t control) {
    switch (control) {
        case MouseLeft:
        case MouseRight:
        case MouseMiddle:
            return Make(vec2(m.buttons[control] ? 1.0f : 0.0f, 0), ControlType::Button, DeviceKind::Mouse);
        case MousePosition: return Make(m.position, ControlType::Vector2, DeviceKind::Mouse);
        case MouseDelta: return Make(m.delta, ControlType::Vector2, DeviceKind::Mouse);
        default: return Make(m.scroll, ControlType::Vector2, DeviceKind::Mouse);
    }
}

ControlValue ReadGamepad(const GamepadState& g, uint8_t control) {
    auto button = [&](GamepadButton b) { return g.IsDown(b) ? 1.0f : 0.0f; };
    switch (control) {
        case PadLeftStick: return Make(g.LeftStick(), ControlType::Vector2, DeviceKind::Gamepad);
        case PadRightStick: return Make(g.RightStick(), ControlType::Vector2, DeviceKind::Gamepad);
        case PadDpad:
            // Opposite directions cancel out. Up and right together give (1, 1), which is not
            // normalised, so its strength is about 1.41.
            return Make({button(GamepadButton::DpadRight) - button(GamepadButton::DpadLeft),
                         button(GamepadButton::DpadUp) - button(GamepadButton::DpadDown)},
                        ControlType::Vector2, DeviceKind::Gamepad);
        case PadLeftTrigger:
            return Make(vec2(g.Axis(GamepadAxis::LeftTrigger), 0), ControlType::Button, DeviceKind::Gamepad);
        case PadRightTrigger:
            return Make(vec2(g.Axis(GamepadAxis::RightTrigger), 0), ControlType::Button, DeviceKind::Gamepad);
        // The remaining numbers are below GamepadButton::Count, as Parse stored them, so the cast
        // gives back the button.
        default: return Make(vec2(button(GamepadButton(control)), 0), ControlType::Button, DeviceKind::Gamepad);
    }
}

}  // namespace

const char* ControlTypeName(ControlType type) {
    switch (type) {
        case ControlType::Button: return "Button";
        case ControlType::Axis: return "Axis";
        case ControlType::Vector2: return "Vector2";
    }
    return "?";
}

// Cuts the text into device, control and axis, then looks the control up in the device's table.
// "<Pointer>/delta/x" has its '>' at 8, which gives "Pointer" and "delta/x"; the suffix sets axis
// 0 and leaves "delta". The result is built in p and moved to out at the end, so a failure leaves
// out unchanged.
bool ControlPath::Parse(std::string_view text, ControlPath& out, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "unknown control path '" + std::string(text) + "'" + (why.empty() ? "" : " (" + why + ")");
        return false;
    };
    if (text.size() < 3 || text[0] != '<') return fail("a path starts with <Device>/");
    const size_t close = text.find('>');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != '/')
        return fail("a path starts with <Device>/");
    const std::string_view device = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 2);

    ControlPath p;
    p.text = std::string(text);
    // A trailing "/x" or "/y" picks one axis of a 2D control.
    if (rest.size() > 2 && rest[rest.size() - 2] == '/') {
        const char c = rest.back();
        if (c == 'x' || c == 'y') {
            // The suffix needs a control name before it, so "<Keyboard>/x" still means the X key.
            // Any other ending stays in rest and fails the lookup.
            p.axis = c == 'x' ? 0 : 1;
            rest.remove_suffix(2);
        }
    }
    const Named* named = nullptr;
    if (EqualsIgnoreCase(device, "Keyboard")) {
        const auto key = KeyFromName(rest);
        if (!key) return fail("no key '" + std::string(rest) + "'");
        p.device = DeviceKind::Keyboard;
        p.control = uint8_t(*key);
        p.type = ControlType::Button;
    } else if (EqualsIgnoreCase(device, "Gamepad") && GamepadButtonFromName(rest)) {
        p.device = DeviceKind::Gamepad;
        p.control = uint8_t(*GamepadButtonFromName(rest));
        p.type = ControlType::Button;
    } else {
        if (EqualsIgnoreCase(device, "Mouse")) {
            p.device = DeviceKind::Mouse;
            named = Find(kMouse, rest);
        } else if (EqualsIgnoreCase(device, "Pointer")) {
            p.device = DeviceKind::Pointer;
            named = Find(kPointer, rest);
        } else if (EqualsIgnoreCase(device, "Touchscreen")) {
            p.device = DeviceKind::Touchscreen;
            // 13 is the length of "primaryTouch/". This prefix is matched with exact case, unlike
            // the control names.
            if (rest.starts_with("primaryTouch/")) rest.remove_prefix(13);
            named = Find(kTouch, rest);
        } else if (EqualsIgnoreCase(device, "Gamepad")) {
            // Reached for names that are not gamepad buttons, since the branch above has already
            // taken those.
            p.device = DeviceKind::Gamepad;
            named = Find(kGamepadExtra, rest);
        } else {
            return fail("no device '" + std::string(device) + "'");
        }
        if (!named) return fail("no control '" + std::string(rest) + "' on " + std::string(device));
        p.control = named->control;
        p.type = named->type;
    }
    if (p.axis >= 0) {
        // Stops paths such as "<Keyboard>/w/x", where the key is found but has no axes.
        if (p.type != ControlType::Vector2) return fail("only a 2D control has /x and /y");
        p.type = ControlType::Axis;
    }
    out = std::move(p);
    return true;
}

ControlValue ControlPath::Read(const Devices& devices, const Touches& touches) const {
    ControlValue v;
    switch (device) {
        case DeviceKind::Keyboard:
            v = Make(vec2(devices.keyboard.down[control] ? 1.0f : 0.0f, 0), ControlType::Button, DeviceKind::Keyboard);
            break;
        case DeviceKind::Mouse: v = ReadMouse(devices.mouse, control); break;
        case DeviceKind::Pointer:
            if (devices.lastPointer == DeviceKind::Touchscreen) {
                v = ReadTouch(touches, control);
            } else {
                // On the mouse, the pointer's press is the left button.
                const uint8_t mouse = control == PointerPress      ? MouseLeft
                                      : control == PointerPosition ? MousePosition
                                                                   : MouseDelta;
                // The numbers have to be translated: PointerPosition is 1, which ReadMouse would
                // take for the right button. The result carries Mouse as its device, not Pointer.
                v = ReadMouse(devices.mouse, mouse);
            }
            break;
        case DeviceKind::Touchscreen: v = ReadTouch(touches, control); break;
        case DeviceKind::Gamepad:
            // Any connected gamepad; the strongest one wins.
            v.device = DeviceKind::Gamepad;
            // v starts at strength 0, so with no pad connected or all at rest the result is zero.
            // On a tie the earlier pad stays. Pads are compared by the whole control, before an
            // axis is picked below.
            for (const GamepadState& g : devices.Gamepads()) {
                ControlValue c = ReadGamepad(g, control);
                if (c.magnitude > v.magnitude) v = c;
            }
            break;
    }
    if (axis >= 0) {
        // The chosen axis moves into x, where scalars are kept, and the strength is taken anew:
        // (0.6, -0.8) with axis 1 becomes (-0.8, 0) with strength 0.8.
        v.value = vec2(v.value[axis], 0);
        v.magnitude = std::abs(v.value.x);
    }
    return v;
}

}  // namespace ovelka::input

namespace ovelka {

void FieldTraits<input::ControlPath>::Read(const Json& j, input::ControlPath& out, FieldReader& r) {
    // Null and the empty string both mean no control: out becomes a default path, for which
    // Empty() is true.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return void(out = {});
    if (!j.is_string()) return r.Fail("expected a control path such as \"<Keyboard>/leftShift\", got " + JsonTypeName(j));
    std::string error;
    if (!input::ControlPath::Parse(j.get<std::string>(), out, error)) r.Fail(error);
}

}  // namespace ovelka

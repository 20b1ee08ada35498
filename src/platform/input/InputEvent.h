// InputEvent.h: one device event, as SDL2 or the headless input script delivers it. Screen positions are pixels
// with the origin at the bottom left and y up; so are movements (a finger moving up the screen has a positive y).
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace ovelka::input {

struct InputEvent {
    enum class Type : uint8_t {
        KeyDown, KeyUp,                      // code: Key
        MouseMove,                           // value: movement (the pointer is locked, or a relative step)
        MouseMoveTo,                         // value: position
        MouseButtonDown, MouseButtonUp,      // code: MouseButton
        MouseScroll,                         // value: wheel steps (x, y)
        TouchDown, TouchMove, TouchUp,       // device: finger id; value: position
        TouchCancel,                         // device: finger id
        GamepadAdded, GamepadRemoved,        // device: gamepad id
        GamepadAxis,                         // device, code: GamepadAxis, value.x: -1..1 (triggers 0..1)
        GamepadButtonDown, GamepadButtonUp,  // device, code: GamepadButton
    };
    Type type = Type::KeyDown;
    uint8_t code = 0;
    int device = 0;
    vec2 value{0};

    // Button-like events change what an action sees at once; the others are read at the end of the frame's events.
    bool Discrete() const {
        return type != Type::MouseMove && type != Type::MouseMoveTo && type != Type::MouseScroll &&
               type != Type::TouchMove && type != Type::GamepadAxis;
    }
};

}  // namespace ovelka::input

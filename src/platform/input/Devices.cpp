/*
 * Names the device kinds and keeps the list of connected gamepads, where AddGamepad does not add
 * an id that is already present.
 */
#include "Devices.h"

#include <algorithm>

namespace ovelka::input {

const char* DeviceKindName(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::Keyboard: return "Keyboard";
        case DeviceKind::Mouse: return "Mouse";
        case DeviceKind::Pointer: return "Pointer";
        case DeviceKind::Gamepad: return "Gamepad";
        case DeviceKind::Touchscreen: return "Touchscreen";
    }
    return "?";
}

// The result points into the vector, so use it only until the next add or removal.
GamepadState* Devices::FindGamepad(int id) {
    for (auto& g : _gamepads)
        if (g.id == id) return &g;
    return nullptr;
}

void Devices::AddGamepad(int id) {
    if (!FindGamepad(id)) _gamepads.push_back(GamepadState{id, {}, {}});
}

void Devices::RemoveGamepad(int id) {
    // An unknown id matches nothing and leaves the list as it is.
    std::erase_if(_gamepads, [id](const GamepadState& g) { return g.id == id; });
}

}  // namespace ovelka::input

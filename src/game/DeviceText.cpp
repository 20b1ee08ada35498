/*
 * Polls the input system through Show, on enabling and on each update, and rewrites the text only
 * when the device kind differs from the one shown last.
 */
#include "DeviceText.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

namespace ovelka {

void DeviceText::Reflect(TypeBuilder<DeviceText>& t) {
    t.Field("_keysAndMouse", &DeviceText::_keysAndMouse)
        .Field("_gamepad", &DeviceText::_gamepad)
        .Field("_touch", &DeviceText::_touch);
}

void DeviceText::Awake() {
    _text = GetComponent<ui::Text>();
    if (!_text) engine().log().Error("DeviceText on '" + gameObject().Name() + "' needs a Text on its object");
}

DeviceText::Device DeviceText::Current() const {
    const auto* input = engine().Get<input::InputSystem>();
    // Having no input system counts as keyboard and mouse, as does a device kind that the switch
    // below does not name.
    if (!input) return Device::KeysAndMouse;
    switch (input->LastDevice()) {
        case input::DeviceKind::Gamepad: return Device::Gamepad;
        case input::DeviceKind::Touchscreen: return Device::Touch;
        default: return Device::KeysAndMouse;
    }
}

void DeviceText::Show() {
    const Device device = Current();
    // _shown begins as None, which Current does not return, so the first call that has a Text
    // writes its line.
    if (device == _shown || !_text) return;
    _shown = device;
    _text->SetText(device == Device::Gamepad ? _gamepad : device == Device::Touch ? _touch : _keysAndMouse);
}

}  // namespace ovelka

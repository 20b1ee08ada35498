// DeviceText.h: a line of its object's text that names the controls of the device the player used last: the keys
// and the mouse, a gamepad, or the touch screen. The line changes as soon as the player picks up another device.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

namespace ui {
class Text;
}

class DeviceText : public Behaviour {
public:
    static void Reflect(TypeBuilder<DeviceText>& t);
    void Awake() override;
    void OnEnable() override { Show(); }
    void Update() override { Show(); }

private:
    enum class Device : uint8_t { KeysAndMouse, Gamepad, Touch, None };
    // The kind of device the player used last, as the input system heard it.
    Device Current() const;
    void Show();
    std::string _keysAndMouse;  // the line for the keyboard and the mouse
    std::string _gamepad;       // for a gamepad
    std::string _touch;         // for the touch screen and its on-screen controls
    ui::Text* _text = nullptr;  // on the same object
    Device _shown = Device::None;
};

}  // namespace ovelka

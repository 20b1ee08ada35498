// Joystick.h: the on-screen joystick. A finger (or the simulated mouse touch) that goes down on it drags the
// handle; the offset from the centre, over the handle range, gives the horizontal and vertical values, at most 1
// long. Without a drag, W/A/S/D, the arrow keys and the gamepad's left stick give them (keys as buttons, not
// normalised, so W and D give (1, 1)), so that a desktop player walks without touching the screen.
#pragma once

#include <memory>

#include "platform/core/ConfiguredEvent.h"
#include "platform/input/ActionSet.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace ovelka::controls {

class Joystick : public Behaviour, public ui::PointerHandler {
public:
    static void Reflect(TypeBuilder<Joystick>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float Horizontal() const { return _value.x; }
    float Vertical() const { return _value.y; }
    vec2 Direction() const { return _value; }
    // Called with the new (horizontal, vertical) whenever they change.
    ConfiguredEvent& OnValueChanged() { return _onValueChanged; }

    bool WantsPress() const override { return true; }
    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const ui::PointerEventData& e) override;
    void OnDrag(const ui::PointerEventData& e) override;
    void OnEndDrag(const ui::PointerEventData& e) override;

private:
    void Follow(vec2 position);
    void Set(vec2 value);
    Ref<ui::RectTransform> _handle;  // the knob, moved with the value
    float _handleRange = 100;        // canvas units from the centre to full tilt
    float _deadZone = 0;             // 0..1 of the range that reads as 0
    bool _keysAndGamepad = true;     // also read the keys and the left stick
    ConfiguredEvent _onValueChanged;

    std::unique_ptr<input::ActionSet> _keys;
    int _finger = 0;
    bool _dragging = false;
    vec2 _value{0};
};

}  // namespace ovelka::controls

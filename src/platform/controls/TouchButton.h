// TouchButton.h: an on-screen button that fires its configured events when it is pressed and released. Fingers on
// it press it; so may keys and gamepad controls it names ("<Keyboard>/leftShift", "<Gamepad>/leftTrigger"). It
// stays pressed while any of them holds it.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/ConfiguredEvent.h"
#include "platform/input/ActionSet.h"
#include "platform/input/ControlPath.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace ovelka::controls {

class TouchButton : public Behaviour, public ui::PointerHandler {
public:
    static void Reflect(TypeBuilder<TouchButton>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsPressed() const { return _pressed; }
    ConfiguredEvent& OnPress() { return _onPress; }
    ConfiguredEvent& OnRelease() { return _onRelease; }

    bool WantsPress() const override { return true; }
    void OnPointerDown(const ui::PointerEventData&) override;
    void OnPointerUp(const ui::PointerEventData&) override;

private:
    void Refresh(bool bound);
    ConfiguredEvent _onPress, _onRelease;
    std::vector<input::ControlPath> _bindings;  // controls that press it too

    std::unique_ptr<input::ActionSet> _controls;
    int _fingers = 0;
    bool _bound = false, _pressed = false;
};

}  // namespace ovelka::controls

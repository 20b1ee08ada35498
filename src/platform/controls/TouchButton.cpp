/*
 * Combines a count of fingers with the state of one input action into a single pressed flag. Awake
 * builds the action from the configured control paths. Pointer events change the count, action
 * callbacks supply the bound state, and both go through Refresh, which fires an event when the
 * combined result changes.
 */
#include "TouchButton.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace ovelka::controls {

void TouchButton::Reflect(TypeBuilder<TouchButton>& t) {
    t.Field("onPress", &TouchButton::_onPress)
        .Field("onRelease", &TouchButton::_onRelease)
        .Field("bindings", &TouchButton::_bindings);
}

void TouchButton::Awake() {
    auto* input = engine().Get<input::InputSystem>();
    if (_bindings.empty() || !input) return;
    // One Value action over every named control: the strongest of them decides whether it holds the button.
    Json bindings = Json::array();
    // Empty paths are skipped but still use up their index, so ids match positions in the list: an
    // empty first entry makes the second "b1".
    for (size_t i = 0; i < _bindings.size(); ++i)
        if (!_bindings[i].Empty())
            bindings.push_back({{"id", "b" + std::to_string(i)}, {"action", "Press"}, {"path", _bindings[i].text}});
    const Json description = {
        {"name", "TouchButton"},
        {"maps", Json::array({{{"name", "Button"}, {"id", "button"},
                               {"actions", Json::array({{{"name", "Press"}, {"id", "press"}, {"type", "Value"}}})},
                               {"bindings", bindings}}})}};
    auto controls = input::ActionSet::Parse(*input, description.dump(), "touch button '" + gameObject().Name() + "'");
    // After a failed parse _controls stays null, and the button still answers to fingers.
    if (!controls) return engine().log().Error(controls.Error());
    _controls = std::move(*controls);
    input::InputAction* press = _controls->FindAction("Press");
    auto follow = [this, press](const input::CallbackContext&) { Refresh(press->IsPressed()); };
    press->AddPerformed(follow);
    press->AddCanceled(follow);
}

void TouchButton::OnEnable() {
    if (_controls) _controls->Enable();
}

void TouchButton::OnDisable() {
    if (_controls) _controls->Disable();
    _fingers = 0;
    Refresh(false);
}

void TouchButton::OnPointerDown(const ui::PointerEventData&) {
    ++_fingers;
    Refresh(_bound);
}

void TouchButton::OnPointerUp(const ui::PointerEventData&) {
    // A finger that was down during OnDisable may lift after the count was reset; a count of -1
    // would make the next press come to 0 and be missed.
    _fingers = std::max(0, _fingers - 1);
    Refresh(_bound);
}

void TouchButton::Refresh(bool bound) {
    _bound = bound;
    // With two fingers down, lifting one leaves the count at 1 and fires nothing.
    const bool pressed = _fingers > 0 || _bound;
    if (pressed == _pressed) return;
    _pressed = pressed;
    (pressed ? _onPress : _onRelease).Invoke();
}

}  // namespace ovelka::controls

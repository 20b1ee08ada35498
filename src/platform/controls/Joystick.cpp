/*
 * Merges two sources into one stored direction: pointer drags, which Follow turns into a vector,
 * and an action set built in Awake, whose callbacks pass their value on. Both end in Set, which
 * moves the handle and fires the change event. A drag has priority: while _dragging is true the
 * action callbacks are ignored. Awake has to build the set before OnEnable can switch it on.
 */
#include "Joystick.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace ovelka::controls {

namespace {
// The same walking bindings as the game's own map: both key sets as one digital composite, and the left stick.
constexpr const char* kKeys = R"json({"name": "Joystick", "maps": [{"name": "Joystick", "id": "joystick",
    "actions": [{"name": "Move", "id": "move", "type": "Value", "expectedControlType": "Vector2"}],
    "bindings": [
        {"id": "keys", "name": "WASD", "action": "Move", "path": "2DVector(mode=1)", "isComposite": true},
        {"id": "w", "name": "up", "action": "Move", "path": "<Keyboard>/w", "isPartOfComposite": true},
        {"id": "s", "name": "down", "action": "Move", "path": "<Keyboard>/s", "isPartOfComposite": true},
        {"id": "a", "name": "left", "action": "Move", "path": "<Keyboard>/a", "isPartOfComposite": true},
        {"id": "d", "name": "right", "action": "Move", "path": "<Keyboard>/d", "isPartOfComposite": true},
        {"id": "up", "name": "up", "action": "Move", "path": "<Keyboard>/upArrow", "isPartOfComposite": true},
        {"id": "down", "name": "down", "action": "Move", "path": "<Keyboard>/downArrow", "isPartOfComposite": true},
        {"id": "left", "name": "left", "action": "Move", "path": "<Keyboard>/leftArrow", "isPartOfComposite": true},
        {"id": "right", "name": "right", "action": "Move", "path": "<Keyboard>/rightArrow", "isPartOfComposite": true},
        {"id": "stick", "action": "Move", "path": "<Gamepad>/leftStick", "processors": "StickDeadzone"}]}]})json";
}  // namespace

void Joystick::Reflect(TypeBuilder<Joystick>& t) {
    t.Field("handle", &Joystick::_handle)
        .Field("handleRange", &Joystick::_handleRange)
        .Field("deadZone", &Joystick::_deadZone)
        .Field("keysAndGamepad", &Joystick::_keysAndGamepad)
        .Field("onValueChanged", &Joystick::_onValueChanged);
}

void Joystick::Awake() {
    auto* input = engine().Get<input::InputSystem>();
    // _keys then stays null, which the other methods test for, and the joystick works by touch
    // alone.
    if (!_keysAndGamepad || !input) return;
    _keys = std::move(*input::ActionSet::Parse(*input, kKeys, "joystick keys"));
    input::InputAction* move = _keys->FindAction("Move");
    auto follow = [this](const input::CallbackContext& c) {
        if (!_dragging) Set(c.ReadValue<vec2>());
    };
    move->AddPerformed(follow);
    move->AddCanceled(follow);
}

void Joystick::OnEnable() {
    if (_keys) _keys->Enable();
}

void Joystick::OnDisable() {
    if (_keys) _keys->Disable();
    // A finger still down is forgotten here: its later drag and end events fail the _dragging
    // test.
    _dragging = false;
    Set(vec2(0));
}

void Joystick::OnBeginDrag(const ui::PointerEventData& e) {
    if (_dragging) return;  // the first finger keeps it
    _dragging = true;
    _finger = e.pointerId;
    Follow(e.position);
}

void Joystick::OnDrag(const ui::PointerEventData& e) {
    if (_dragging && e.pointerId == _finger) Follow(e.position);
}

void Joystick::OnEndDrag(const ui::PointerEventData& e) {
    if (!_dragging || e.pointerId != _finger) return;
    _dragging = false;
    const input::InputAction* move = _keys ? _keys->FindAction("Move") : nullptr;
    // Key changes during the drag were ignored, so the action's present value is read: a key still
    // held takes over at once.
    Set(move ? move->ReadValue<vec2>() : vec2(0));
}

void Joystick::Follow(vec2 position) {
    const auto* rt = GetComponent<ui::RectTransform>();
    if (!rt) return;
    // The pointer position is in pixels and the handle range in canvas units. With a range of 100
    // at 2 pixels per unit, full tilt is 200 pixels from the centre.
    const vec2 range = _handleRange * rt->PixelsPerUnit();
    // The lower bound keeps a zero range from dividing by zero.
    vec2 v = (position - rt->ScreenRect().Center()) / glm::max(range, vec2(1e-3f));
    const float length = glm::length(v);
    if (length > 1) v /= length;
    // Values outside the dead zone are not rescaled: with 0.2, a length of 0.19 gives 0 and 0.21
    // stays 0.21.
    if (length < _deadZone) v = vec2(0);
    Set(v);
}

void Joystick::Set(vec2 value) {
    if (auto* handle = _handle.Get()) {
        const float length = glm::length(value);
        // Only the handle is held to the circle. For W and D together it moves about 71 of 100
        // units on each axis, while the value stays (1, 1).
        handle->SetAnchoredPosition((length > 1 ? value / length : value) * _handleRange);
    }
    if (value == _value) return;
    // Stored before the event, so a listener that asks for Direction() gets the new value.
    _value = value;
    _onValueChanged.Invoke(value);
}

}  // namespace ovelka::controls

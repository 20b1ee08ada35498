/*
 * Keeps a number inside its range and mirrors it in the anchors of the fill and the handle.
 * Pointer positions, focus steps and direct calls all end in SetValueWithoutNotify, which clamps
 * before it moves anything. A press sets the held flag, and Release clears it both when the
 * pointer comes up and when the slider is disabled.
 */
#include "Slider.h"

#include <cmath>
#include <utility>

#include "UiSystem.h"
#include "platform/core/Engine.h"

namespace ovelka::ui {

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("value", &Slider::_value)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Field("interactable", &Slider::_interactable)
        .Field("fillRect", &Slider::_fillRect)
        .Field("handleRect", &Slider::_handleRect)
        .Field("onValueChanged", &Slider::_onValueChanged)
        .Field("onRelease", &Slider::_onRelease)
        .Method("SetValue", &Slider::SetValue);
}

// Brings the stored value into range and places the visuals without raising the value-changed
// event.
void Slider::Awake() { SetValueWithoutNotify(_value); }

void Slider::OnEnable() {
    if (auto* ui = engine().Get<UiSystem>()) ui->AddFocusControl(this, this);
}

void Slider::OnDisable() {
    if (auto* ui = engine().Get<UiSystem>()) ui->RemoveFocusControl(this);
    Release();  // its panel closed under the finger
}

void Slider::OnPointerDown(const PointerEventData& e) {
    _held = true;
    FollowPointer(e);
}

void Slider::Release() {
    // The flag is cleared before the event goes out, so a handler that disables the slider cannot
    // raise it twice.
    if (!std::exchange(_held, false)) return;
    _onRelease.Invoke(_value);
}

bool Slider::OnStep(vec2 direction) {
    if (direction.x == 0) return false;  // up and down move the focus on
    const float step = _wholeNumbers ? 1 : (_maxValue - _minValue) / 10;
    SetValue(_value + (direction.x > 0 ? step : -step));
    return true;
}

float Slider::Clamp(float v) const {
    // NaN would slip through the comparisons of a clamp, so the minimum stands in for it.
    if (!std::isfinite(v)) v = _minValue;
    v = glm::clamp(v, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    return _wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
    return _maxValue == _minValue ? 0 : (_value - _minValue) / (_maxValue - _minValue);
}

void Slider::SetValue(float value) {
    const float old = _value;
    SetValueWithoutNotify(value);
    // Compared after clamping: dragging on past an end raises no further events.
    if (_value != old) _onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clamp(value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) fill->SetAnchorMax({t, fill->AnchorMax().y});
    if (RectTransform* handle = _handleRect.Get()) {
        handle->SetAnchorMin({t, handle->AnchorMin().y});
        handle->SetAnchorMax({t, handle->AnchorMax().y});
    }
}

void Slider::FollowPointer(const PointerEventData& e) {
    const RectTransform* rt = GetComponent<RectTransform>();
    // A width of zero would divide by zero below.
    if (!rt || rt->ScreenRect().size.x <= 0) return;
    const Rect& r = rt->ScreenRect();
    const float t = glm::clamp((e.position.x - r.min.x) / r.size.x, 0.0f, 1.0f);
    SetValue(_minValue + (_maxValue - _minValue) * t);
}

}  // namespace ovelka::ui

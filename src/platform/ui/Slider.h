// Slider.h: a value between a minimum and a maximum, shown by a fill rectangle (and optionally a handle) that
// stretch to the value, and set by pressing or dragging along the slider. With the focus, the left and right keys (the
// d-pad, the stick) move the value by a tenth of its range, or by one with whole numbers. The release event comes when
// the pointer that held it lets go, so that what a drag changed can be kept once, at its end.
#pragma once

#include "Focus.h"
#include "PointerEvents.h"
#include "RectTransform.h"
#include "platform/core/ConfiguredEvent.h"

namespace ovelka::ui {

class Slider : public Behaviour, public PointerHandler, public FocusHandler {
public:
    static void Reflect(TypeBuilder<Slider>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float Value() const { return _value; }
    // Clamps (and rounds, with whole numbers) the value; the value-changed event gets the new value if it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    ConfiguredEvent& OnValueChanged() { return _onValueChanged; }
    ConfiguredEvent& OnRelease() { return _onRelease; }
    // A pointer went down on it and has not come up yet.
    bool Held() const { return _held; }

    bool WantsPress() const override { return _interactable; }
    bool WantsDrag() const override { return _interactable; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData&) override { Release(); }
    void OnDrag(const PointerEventData& e) override { FollowPointer(e); }
    bool CanFocus() const override { return _interactable; }
    bool OnStep(vec2 direction) override;

private:
    float Clamp(float v) const;
    void FollowPointer(const PointerEventData& e);
    void UpdateVisuals();
    void Release();
    float _minValue = 0, _maxValue = 1;
    float _value = 0;
    bool _wholeNumbers = false;
    bool _interactable = true;
    bool _held = false;
    Ref<RectTransform> _fillRect;    // its right anchor follows the value
    Ref<RectTransform> _handleRect;  // both its horizontal anchors follow the value
    ConfiguredEvent _onValueChanged;
    ConfiguredEvent _onRelease;
};

}  // namespace ovelka::ui

/*
 * Turns pointer and focus notifications into a tint and a click event. Each handler updates its
 * counter or flag and then calls UpdateTint, which works out the colour afresh from the whole
 * state; pointer clicks and submits both end in Click.
 */
#include "Button.h"

#include "UiSystem.h"
#include "platform/core/Engine.h"

namespace ovelka::ui {

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::_onClick)
        .Field("interactable", &Button::_interactable)
        .Field("cancel", &Button::_cancel)
        .Field("navigable", &Button::_navigable)
        .Field("normalColor", &Button::_normalColor)
        .Field("highlightedColor", &Button::_highlightedColor)
        .Field("pressedColor", &Button::_pressedColor)
        .Field("disabledColor", &Button::_disabledColor)
        .Method("Click", &Button::Click);
}

void Button::OnEnable() {
    UpdateTint();
    if (auto* ui = engine().Get<UiSystem>()) ui->AddFocusControl(this, this);
}

void Button::OnDisable() {
    if (auto* ui = engine().Get<UiSystem>()) ui->RemoveFocusControl(this);
}

// The guard sits here so that pointer, focus and code clicks obey it alike.
void Button::Click() {
    if (_interactable && IsActiveAndEnabled()) _onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEventData&) {
    // Counted rather than flagged: with two pointers over the button, the first to leave brings 2
    // down to 1 and the highlight stays.
    ++_over;
    UpdateTint();
}

void Button::OnPointerExit(const PointerEventData&) {
    // Stops at zero, since a negative count would test as true in UpdateTint.
    _over = std::max(0, _over - 1);
    UpdateTint();
}

void Button::OnPointerDown(const PointerEventData&) {
    ++_pressing;
    UpdateTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    _pressing = std::max(0, _pressing - 1);
    UpdateTint();
}

void Button::OnFocus() {
    _focused = true;
    UpdateTint();
}

void Button::OnBlur() {
    _focused = false;
    UpdateTint();
}

void Button::UpdateTint() {
    Graphic* g = GetComponent<Graphic>();
    if (!g) return;
    // First match wins: disabled hides pressed, and pressed hides highlighted.
    g->SetTint(!_interactable ? _disabledColor
               : _pressing    ? _pressedColor
               : _over || _focused ? _highlightedColor
                              : _normalColor);
}

}  // namespace ovelka::ui

// Button.h: a control that fires its configured click event when a pointer goes down and comes up on it, or when it
// has the focus and Enter or the south button is pressed; it tints its graphic while the pointer is over it or
// pressing it, and while it has the focus. A cancel button is pressed by Back (Escape, the east button) too.
#pragma once

#include "Focus.h"
#include "Graphic.h"
#include "PointerEvents.h"
#include "platform/core/ConfiguredEvent.h"

namespace ovelka::ui {

class Button : public Behaviour, public PointerHandler, public FocusHandler {
public:
    static void Reflect(TypeBuilder<Button>& t);
    void OnEnable() override;
    void OnDisable() override;

    ConfiguredEvent& OnClick() { return _onClick; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) {
        _interactable = on;
        UpdateTint();
    }
    // Clicks the button from code, as a pointer would.
    void Click();

    bool WantsPress() const override { return true; }
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override { Click(); }

    bool CanFocus() const override { return _interactable && _navigable; }
    bool IsCancel() const override { return _cancel; }
    void OnFocus() override;
    void OnBlur() override;
    void OnSubmit() override { Click(); }

private:
    void UpdateTint();
    ConfiguredEvent _onClick;
    bool _interactable = true;
    bool _cancel = false;     // Back presses it (a menu's Back button)
    bool _navigable = true;   // the focus can reach it (false: pointers only, as for a banner ad)
    Color _normalColor{1, 1, 1, 1};
    Color _highlightedColor{0.9f, 0.9f, 0.9f, 1};
    Color _pressedColor{0.7f, 0.7f, 0.7f, 1};
    Color _disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    int _over = 0, _pressing = 0;  // pointers over it, pointers holding it down
    bool _focused = false;
};

}  // namespace ovelka::ui

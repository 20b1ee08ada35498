// ScaleUpOnHover.h: on a menu control; grows it a little while the pointer is over it, and when the keys or a
// gamepad give it the focus (it shrinks back when the focus leaves).
#pragma once

#include "platform/core/TypeBuilder.h"
#include "platform/ui/Focus.h"
#include "platform/ui/PointerEvents.h"

namespace ovelka {

class ScaleUpOnHover : public Behaviour, public ui::PointerHandler, public ui::FocusHandler {
public:
    static void Reflect(TypeBuilder<ScaleUpOnHover>& t);

    void Start() override;
    void OnPointerEnter(const ui::PointerEventData&) override;
    void OnPointerExit(const ui::PointerEventData&) override;
    void OnFocus() override { Grow(); }
    void OnBlur() override { Shrink(); }

private:
    void Grow();
    void Shrink();
    float _initialScale = 1;  // the control's local x scale, taken on the first frame
    float _finalScale = 1.2f; // uniform scale while the pointer is over the control
    float _duration = 0.3f;   // [Limit: >= 0] [Units: s of game time] both scale tweens
};

}  // namespace ovelka

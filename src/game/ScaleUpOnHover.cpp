/*
 * Pointer and focus events both end in Grow or Shrink, which tween the control's scale to the
 * final or the initial value.
 */
#include "ScaleUpOnHover.h"

#include "platform/tween/Tweens.h"

namespace ovelka {

void ScaleUpOnHover::Reflect(TypeBuilder<ScaleUpOnHover>& t) {
    t.Field("_finalScale", &ScaleUpOnHover::_finalScale).Field("_duration", &ScaleUpOnHover::_duration);
}

// Only x is kept and later used for the whole scale, so the control should start evenly scaled.
void ScaleUpOnHover::Start() { _initialScale = transform().LocalScale().x; }

void ScaleUpOnHover::OnPointerEnter(const ui::PointerEventData&) { Grow(); }

void ScaleUpOnHover::OnPointerExit(const ui::PointerEventData&) { Shrink(); }

void ScaleUpOnHover::Grow() { tween::Scale(transform(), _finalScale, _duration); }

void ScaleUpOnHover::Shrink() { tween::Scale(transform(), _initialScale, _duration); }

}  // namespace ovelka

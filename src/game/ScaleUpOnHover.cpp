#include "ScaleUpOnHover.h"

#include "platform/tween/Tweens.h"

namespace ovelka {

void ScaleUpOnHover::Reflect(TypeBuilder<ScaleUpOnHover>& t) {
    t.Field("_finalScale", &ScaleUpOnHover::_finalScale).Field("_duration", &ScaleUpOnHover::_duration);
}

void ScaleUpOnHover::Start() { _initialScale = transform().LocalScale().x; }

void ScaleUpOnHover::OnPointerEnter(const ui::PointerEventData&) { tween::Scale(transform(), _finalScale, _duration); }

void ScaleUpOnHover::OnPointerExit(const ui::PointerEventData&) { tween::Scale(transform(), _initialScale, _duration); }

}  // namespace ovelka

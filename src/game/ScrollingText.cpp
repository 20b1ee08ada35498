/*
 * Starts the element at _startY and raises it each frame, in unscaled time, until it passes _endY.
 */
#include "ScrollingText.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace ovelka {

void ScrollingText::Reflect(TypeBuilder<ScrollingText>& t) {
    t.Field("_speed", &ScrollingText::_speed).Field("_startY", &ScrollingText::_startY).Field("_endY", &ScrollingText::_endY);
}

void ScrollingText::Start() {
    if (auto* rt = GetComponent<ui::RectTransform>())
        rt->SetAnchoredPosition({rt->AnchoredPosition().x, _startY});
}

void ScrollingText::Update() {
    auto* rt = GetComponent<ui::RectTransform>();
    if (!rt) return;
    vec2 p = rt->AnchoredPosition();
    p.y += _speed * engine().time().UnscaledDeltaTime();
    // The overshoot is dropped. With the defaults one pass covers 2400 units at 60 per second: 40
    // seconds.
    if (p.y > _endY) p.y = _startY;
    rt->SetAnchoredPosition(p);
}

}  // namespace ovelka

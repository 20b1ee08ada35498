#include "Fade.h"

namespace ovelka::ui {

namespace {
// Graphic and CanvasGroup share the opacity getter and setter, not a base class.
template <class Element>
tween::Tween FadeElement(Element& element, float to, float duration) {
    Ref<Element> target = &element;
    return tween::To(
        target, [target] { return target ? target->Opacity() : 0.0f; },
        [target](float v) {
            if (target) target->SetOpacity(v);
        },
        to, duration);
}
}  // namespace

tween::Tween Fade(Graphic& graphic, float to, float duration) { return FadeElement(graphic, to, duration); }
tween::Tween Fade(CanvasGroup& group, float to, float duration) { return FadeElement(group, to, duration); }

}  // namespace ovelka::ui

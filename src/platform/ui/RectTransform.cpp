/*
 * Derives an element's rectangle from its parent's by spanning the anchors, then placing the
 * pivot.
 */
#include "RectTransform.h"

namespace ovelka::ui {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("pivot", &RectTransform::_pivot)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("sizeDelta", &RectTransform::_sizeDelta);
}

Rect RectTransform::LocalRect(const Rect& parent) const {
    const vec2 boxMin = parent.min + parent.size * _anchorMin;
    const vec2 boxMax = parent.min + parent.size * _anchorMax;
    // In a parent from 0 to 800, anchors 0 and 1 with a size delta of -40 and a centred pivot give
    // width 760, starting at 20.
    const vec2 size = boxMax - boxMin + _sizeDelta;
    const vec2 pivotAt = boxMin + (boxMax - boxMin) * _pivot + _anchoredPosition;
    return {pivotAt - size * _pivot, size};
}

}  // namespace ovelka::ui

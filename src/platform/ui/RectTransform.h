// RectTransform.h: where a UI element sits inside its parent's rectangle: anchors, pivot, anchored position and
// size, in canvas units (y up). The object's Transform adds its local scale about the pivot.
//
//   anchor box = parent.min + parent.size * anchorMin .. parent.min + parent.size * anchorMax
//   size       = anchor box size + sizeDelta
//   pivot at   = the anchor box point at pivot + anchoredPosition
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka::ui {

class Canvas;
class Graphic;

// An axis-aligned rectangle: min corner and size.
struct Rect {
    vec2 min{0}, size{0};
    vec2 Max() const { return min + size; }
    vec2 Center() const { return min + size * 0.5f; }
    bool Contains(vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// What the layout reads besides the hierarchy's state: a component marks itself (LayoutMark::Changed) when a setter
// changed a value, so that only its canvas is laid out again, and bumps a count that tells the UI to look.
class LayoutMark {
public:
    static uint64_t Version() { return _version; }

protected:
    template <class V>
    void Change(V& field, const V& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed() {
        _layoutChanged = true;
        ++_version;
    }

private:
    friend class UiSystem;
    bool _layoutChanged = false;
    static inline uint64_t _version = 0;  // main thread only
};

class RectTransform : public Behaviour, public LayoutMark {
public:
    static void Reflect(TypeBuilder<RectTransform>& t);

    vec2 AnchorMin() const { return _anchorMin; }
    vec2 AnchorMax() const { return _anchorMax; }
    vec2 Pivot() const { return _pivot; }
    vec2 AnchoredPosition() const { return _anchoredPosition; }
    vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(vec2 v) { Change(_anchorMin, v); }
    void SetAnchorMax(vec2 v) { Change(_anchorMax, v); }
    void SetAnchors(vec2 min, vec2 max) {
        Change(_anchorMin, min);
        Change(_anchorMax, max);
    }
    void SetPivot(vec2 v) { Change(_pivot, v); }
    void SetAnchoredPosition(vec2 v) { Change(_anchoredPosition, v); }
    void SetSizeDelta(vec2 v) { Change(_sizeDelta, v); }

    // The rectangle inside a parent rectangle, in the parent's units.
    Rect LocalRect(const Rect& parent) const;

    // From the last layout pass: the rectangle on the screen in pixels (origin bottom left, y up), the pixels per
    // canvas unit, the opacity of the enclosing canvas groups, and whether it takes pointers.
    const Rect& ScreenRect() const { return _screenRect; }
    vec2 PixelsPerUnit() const { return _pixelsPerUnit; }
    float GroupAlpha() const { return _groupAlpha; }
    bool Interactable() const { return _interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    Canvas* GetCanvas() const { return _canvas; }
    Graphic* GetGraphic() const { return _graphic; }
    // Its place in painting order, as of the last layout.
    uint32_t PaintIndex() const { return _paintIndex; }

private:
    friend class UiSystem;
    vec2 _anchorMin{0.5f}, _anchorMax{0.5f};
    vec2 _pivot{0.5f};
    vec2 _anchoredPosition{0};
    vec2 _sizeDelta{100};  // canvas units; with anchors apart, what is added to the anchor box

    Rect _screenRect;
    vec2 _pixelsPerUnit{1};
    float _groupAlpha = 1;
    bool _interactable = true, _blocksRaycasts = true;
    Canvas* _canvas = nullptr;
    Graphic* _graphic = nullptr;
    bool _painted = false;     // its graphic was active and enabled
    uint64_t _layoutPass = 0;  // the layout of its canvas that placed it; an older one means it is not on screen
    uint32_t _canvasSlot = 0;  // the UI's slot of that canvas
    uint32_t _paintIndex = 0;
};

}  // namespace ovelka::ui

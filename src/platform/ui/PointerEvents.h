// PointerEvents.h: what the event system tells UI behaviours about pointers (the mouse, and each finger).
// A behaviour takes part by deriving from PointerHandler too; it must be enabled and its object active.
#pragma once

#include "platform/core/Math.h"

namespace ovelka {
class GameObject;
}

namespace ovelka::ui {

inline constexpr int MousePointerId = -1;  // fingers use their finger ids

struct PointerEventData {
    int pointerId = MousePointerId;
    vec2 position{0};       // screen pixels, bottom-left origin
    vec2 delta{0};          // movement since the last frame
    vec2 pressPosition{0};
    GameObject* target = nullptr;  // the object whose handler is called
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Enter and exit reach every object between the canvas and the control under the pointer.
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    // Down, up and click go to the nearest object (from the control up) whose handler WantsPress; click only when
    // the pointer comes up over the object it went down on.
    virtual bool WantsPress() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // Dragging goes to the nearest object that WantsDrag, from the press on; OnDrag comes every frame while the
    // pointer is down, with the frame's movement (zero when it stood still).
    virtual bool WantsDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace ovelka::ui

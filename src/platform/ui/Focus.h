// Focus.h: what the event system tells UI behaviours about the focus, the one control that the keys and the
// gamepads act on. A behaviour takes part by deriving from FocusHandler too; it must be enabled and its object
// active. An object can take the focus when one of its handlers CanFocus; every handler on it hears the rest.
#pragma once

#include "platform/core/Math.h"

namespace ovelka::ui {

class FocusHandler {
public:
    virtual ~FocusHandler() = default;
    // The object can take the focus now (an interactable control).
    virtual bool CanFocus() const { return false; }
    // When the focus goes to a new set of controls (a panel opens), this one takes it before the first.
    virtual bool PrefersFocus() const { return false; }
    // Whether Back (Escape, the east button) presses this control when nothing focused takes it.
    virtual bool IsCancel() const { return false; }
    virtual void OnFocus() {}
    virtual void OnBlur() {}
    // Enter or the south button, on the focused object.
    virtual void OnSubmit() {}
    // Back on the focused object; true when it took it (an open list closing).
    virtual bool OnCancel() { return false; }
    // A step of the keys or the d-pad (a unit vector, y up) on the focused object; true when it took it (a slider
    // moving its value) and the focus stays.
    virtual bool OnStep(vec2 direction) { return false; }
};

}  // namespace ovelka::ui

// EventSystem.h: the scene's UI event system. At each input step it follows the mouse and every finger over the UI:
// what each points at, enter and exit, down, up and click, and drags. Look touches (the desktop look) never take
// part, and neither does the mouse while the pointer is locked or touch simulation stands in for it.
//
// It also keeps the focus: the one control that the arrow keys, the d-pad and the left stick move between, and that
// Enter or the south button presses. Only controls on screen and not covered by another element (a popup, an open
// list) can have it. When the focused control goes (a panel opens over it, its panel closes) the focus goes back to
// the control that had it before, if that is there again, else to the control that prefers it, else to the first
// control in painting order. The mouse moving onto a control, or a finger going down on it, focuses it too.
#pragma once

#include <vector>

#include "Focus.h"
#include "PointerEvents.h"
#include "RectTransform.h"

namespace ovelka::input {
class InputSystem;
}

namespace ovelka::ui {

class UiSystem;

class EventSystem : public Behaviour {
public:
    static void Reflect(TypeBuilder<EventSystem>& t);
    void OnEnable() override;
    void OnDisable() override;

    // Whether the pointer (a finger id, or MousePointerId) is over a UI element that takes pointers, as of this
    // frame's input step. A finger that went down on a control answers yes in that frame.
    bool IsPointerOverGameObject(int pointerId = MousePointerId) const;
    // The element under the pointer, or null.
    GameObject* PointerTarget(int pointerId) const;

    // Called by the UI system at the input step, after the layout.
    void Process(UiSystem& ui, const input::InputSystem& input);

    // The focused control, or null.
    GameObject* Focused() const { return _focus.Get(); }
    // Moves the focus (null: none); the control must be able to take it.
    void SetFocus(GameObject* go);
    // The focus frame is drawn: the keys or a gamepad (a step, a press, Back or the pause key) were used last, not a
    // pointer.
    bool FocusVisible() const { return _focusVisible && _focus.Get(); }
    // This frame's Back went to a control: the focused one took it (an open list) or a cancel button was pressed.
    bool CancelTaken() const { return _cancelTaken; }
    Color FocusColor() const { return _focusColor; }
    float FocusFrameWidth() const { return _focusFrameWidth; }

private:
    struct Pointer {
        int id = 0;
        bool seen = false, down = false;
        vec2 position{0}, pressPosition{0};
        Ref<GameObject> hit, press, drag;
        std::vector<Ref<GameObject>> hovered;  // the control under the pointer first, then its parents
    };
    Pointer& Get(int id);
    void Step(UiSystem& ui, Pointer& p, vec2 position, vec2 delta, bool down, bool canceled, bool hovers);
    void Hover(Pointer& p, GameObject* hit, vec2 delta);
    void Release(Pointer& p, vec2 delta, bool click);
    PointerEventData Data(const Pointer& p, vec2 delta, GameObject* target) const;
    void CollectFocusable(UiSystem& ui);
    bool IsFocusable(const GameObject* go) const;
    void Refocus();
    void Navigate(const input::InputSystem& input);
    void FocusFromPointer(GameObject* hit);

    std::vector<Pointer> _pointers;
    std::vector<Pointer> _spare;  // gone pointers, kept for their buffers: the next finger down takes one
    std::vector<Ref<GameObject>> _chain;  // scratch
    Ref<GameObject> _focus;
    std::vector<Ref<GameObject>> _lost;       // controls that lost the focus to a panel, most recent last
    std::vector<RectTransform*> _focusable;   // this frame's, in painting order
    bool _focusVisible = false;
    bool _cancelTaken = false;
    Color _focusColor{0.78f, 0.16f, 0.1f, 1};  // the frame around the focused control
    float _focusFrameWidth = 5;                // [Limit: >= 0] [Units: canvas units] of the frame
};

}  // namespace ovelka::ui

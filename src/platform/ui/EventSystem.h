// EventSystem.h: the scene's UI event system. At each input step it follows the mouse and every finger over the UI:
// what each points at, enter and exit, down, up and click, and drags. Look touches (the desktop look) never take
// part, and neither does the mouse while the pointer is locked or touch simulation stands in for it.
#pragma once

#include <vector>

#include "PointerEvents.h"
#include "RectTransform.h"

namespace ovelka::input {
class InputSystem;
}

namespace ovelka::ui {

class UiSystem;

class EventSystem : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Whether the pointer (a finger id, or MousePointerId) is over a UI element that takes pointers, as of this
    // frame's input step. A finger that went down on a control answers yes in that frame.
    bool IsPointerOverGameObject(int pointerId = MousePointerId) const;
    // The element under the pointer, or null.
    GameObject* PointerTarget(int pointerId) const;

    // Called by the UI system at the input step, after the layout.
    void Process(UiSystem& ui, const input::InputSystem& input);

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

    std::vector<Pointer> _pointers;
    std::vector<Ref<GameObject>> _chain;  // scratch
};

}  // namespace ovelka::ui

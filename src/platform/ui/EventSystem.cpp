/*
 * Turns each input step's mouse and touch state into pointer events on UI objects, and moves the
 * keyboard and gamepad focus between controls. Process drives it: each pointer is raycast and
 * stepped first, then pointers that are gone are released, and only then are the focusable
 * controls gathered, the focus repaired and the navigation applied. That order lets a click
 * handler change the UI before the focus is decided. Targets are held as Ref and read again
 * between callbacks, since a handler may destroy an object.
 */
#include "EventSystem.h"

#include <algorithm>

#include "UiSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace ovelka::ui {

namespace {

// Calls fn on every live pointer handler of the object.
template <class Fn>
void ForHandlers(GameObject& go, Fn&& fn) {
    for (auto& c : go.Components()) {
        auto* b = c->As<Behaviour>();
        // Tested just before each call, so a handler that switches off a later component of the
        // same object keeps that one from hearing the event.
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (auto* h = c->As<PointerHandler>()) fn(*h);
    }
}

// The object itself or the nearest parent with a handler that wants presses (or drags).
GameObject* FindUp(GameObject* go, bool drag) {
    // A null start gives null, so a press over empty space finds no target. The search stops at
    // the first object that wants the event, whether or not it is interactable.
    for (; go; go = go->transform().Parent() ? &go->transform().Parent()->gameObject() : nullptr) {
        bool wants = false;
        ForHandlers(*go, [&](PointerHandler& h) { wants |= drag ? h.WantsDrag() : h.WantsPress(); });
        if (wants) return go;
    }
    return nullptr;
}

// An object without a RectTransform counts as interactable.
bool Interactable(GameObject* go) {
    auto* rt = go->GetComponent<RectTransform>();
    return !rt || rt->Interactable();
}

// The focus counterpart of ForHandlers, with the same rule: disabled or inactive behaviours hear
// nothing.
template <class Fn>
void ForFocusHandlers(GameObject& go, Fn&& fn) {
    for (auto& c : go.Components()) {
        auto* b = c->As<Behaviour>();
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (auto* h = c->As<FocusHandler>()) fn(*h);
    }
}

// Asks a yes-or-no question of the object's enabled focus handlers; one yes is enough.
bool Any(GameObject& go, bool (FocusHandler::*ask)() const) {
    bool yes = false;
    ForFocusHandlers(go, [&](FocusHandler& h) { yes |= (h.*ask)(); });
    return yes;
}

// Unit vectors with y up. None gives zero, but Navigate calls this only for a real direction.
vec2 DirectionVector(input::NavDirection d) {
    switch (d) {
        case input::NavDirection::Up: return {0, 1};
        case input::NavDirection::Down: return {0, -1};
        case input::NavDirection::Left: return {-1, 0};
        case input::NavDirection::Right: return {1, 0};
        case input::NavDirection::None: break;
    }
    return vec2(0);
}

// How many controls that lost the focus are remembered; past this, Refocus drops the oldest.
constexpr size_t kMaxLost = 8;

}  // namespace

void EventSystem::Reflect(TypeBuilder<EventSystem>& t) {
    t.Field("focusColor", &EventSystem::_focusColor).Field("focusFrameWidth", &EventSystem::_focusFrameWidth);
}

void EventSystem::OnEnable() {
    _focusable.reserve(32);
    _lost.reserve(kMaxLost + 1);
    if (auto* ui = engine().Get<UiSystem>()) ui->AddEventSystem(this);
    // A menu reached by the keys or the pad (their press on the menu before) shows where the next press goes at once.
    const auto* input = engine().Get<input::InputSystem>();
    // Without an input system the mouse stands in, which leaves the focus frame hidden.
    const input::DeviceKind last = input ? input->LastDevice() : input::DeviceKind::Mouse;
    _focusVisible = input && input->DeviceUsed() &&
                    (last == input::DeviceKind::Gamepad || last == input::DeviceKind::Keyboard);
}

void EventSystem::OnDisable() {
    if (auto* ui = engine().Get<UiSystem>()) ui->RemoveEventSystem(this);
    // Goes through SetFocus rather than just clearing the field, so the focused control still
    // hears OnBlur.
    SetFocus(nullptr);
    _lost.clear();
    _focusable.clear();
    // Held presses end with an up but no click, and hovered objects get their exit, so no control
    // is left looking pressed or hovered.
    for (Pointer& p : _pointers) {
        if (p.down) Release(p, vec2(0), false);
        Hover(p, nullptr, vec2(0));
    }
    _pointers.clear();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const { return PointerTarget(pointerId) != nullptr; }

GameObject* EventSystem::PointerTarget(int pointerId) const {
    for (const Pointer& p : _pointers)
        if (p.id == pointerId) return p.hit.Get();
    return nullptr;
}

// Finds the pointer or adds it. Adding can move the whole vector, so a returned reference holds
// only until the next call.
EventSystem::Pointer& EventSystem::Get(int id) {
    for (Pointer& p : _pointers)
        if (p.id == id) return p;
    if (_spare.empty()) {
        Pointer& p = _pointers.emplace_back();
        p.hovered.reserve(16);
        p.id = id;
        return p;
    }
    // Only the hover buffer is reused. The rest starts from defaults, so no press or drag target
    // carries over from the earlier pointer.
    std::vector<Ref<GameObject>> hovered = std::move(_spare.back().hovered);
    _spare.pop_back();
    hovered.clear();
    Pointer& p = _pointers.emplace_back();
    p.hovered = std::move(hovered);
    p.id = id;
    return p;
}

PointerEventData EventSystem::Data(const Pointer& p, vec2 delta, GameObject* target) const {
    return {p.id, p.position, delta, p.pressPosition, target};
}

void EventSystem::Process(UiSystem& ui, const input::InputSystem& input) {
    // Pointers not marked again below count as gone and are released and removed in this same
    // step.
    for (Pointer& p : _pointers) p.seen = false;
    const input::MouseState& mouse = input.GetDevices().mouse;
    if (mouse.used && !input.TouchSimulation() && input.GetPointerLock() != input::PointerLock::Locked) {
        Pointer& p = Get(MousePointerId);
        p.seen = true;
        // The mouse hovers whether or not its button is down; a finger below hovers only while it
        // is active.
        Step(ui, p, mouse.position, mouse.delta, mouse.IsDown(input::MouseButton::Left), false, true);
    }
    for (const input::Touch& t : input.GetTouches().All()) {
        if (t.source == input::TouchSource::Look) continue;
        Pointer& p = Get(t.fingerId);
        p.seen = true;
        Step(ui, p, t.position, t.delta, t.IsActive(), t.phase == input::TouchPhase::Canceled, t.IsActive());
    }
    // Pointers gone since the last frame: a lifted finger, or the mouse once the pointer locked.
    for (Pointer& p : _pointers)
        if (!p.seen) {
            if (p.down) Release(p, vec2(0), false);
            Hover(p, nullptr, vec2(0));
        }
    // Walks backward, so erasing an entry does not shift those still to be checked.
    for (size_t i = _pointers.size(); i-- > 0;)
        if (!_pointers[i].seen) {
            _spare.push_back(std::move(_pointers[i]));
            _pointers.erase(_pointers.begin() + std::ptrdiff_t(i));
        }

    CollectFocusable(ui);
    // Also true when nothing has the focus, so a focus is looked for at each step until some
    // control can take it.
    if (!IsFocusable(_focus.Get())) Refocus();
    // Only a moving mouse takes the focus; one resting on a control would otherwise pull it back
    // after each step of the keys.
    if (mouse.delta != vec2(0)) FocusFromPointer(PointerTarget(MousePointerId));
    for (const input::Touch& t : input.GetTouches().All())
        if (t.source != input::TouchSource::Look && t.phase == input::TouchPhase::Began)
            FocusFromPointer(ui.Raycast(t.position));
    Navigate(input);
}

void EventSystem::CollectFocusable(UiSystem& ui) {
    _focusable.clear();
    for (const UiSystem::FocusControl& c : ui.FocusControls()) {
        auto* rt = c.control->GetComponent<RectTransform>();
        if (!rt || !ui.OnScreen(*rt) || !rt->Interactable() || !c.handler->CanFocus()) continue;
        // Covered by another element (a popup, the blocker of an open list): not reachable.
        GameObject& go = rt->gameObject();
        // Tests the centre of the control only. A hit on one of its own children, such as a label,
        // still counts as reachable, and so does no hit at all.
        GameObject* top = ui.Raycast(rt->ScreenRect().Center());
        if (top && top != &go && !top->transform().IsChildOf(go.transform())) continue;
        // An object listed with several handlers goes in once, as soon as one of them can take the
        // focus.
        if (std::find(_focusable.begin(), _focusable.end(), rt) == _focusable.end()) _focusable.push_back(rt);
    }
    // In painting order: an insertion sort allocates nothing.
    for (size_t i = 1; i < _focusable.size(); ++i)
        for (size_t j = i; j > 0 && _focusable[j - 1]->PaintIndex() > _focusable[j]->PaintIndex(); --j)
            std::swap(_focusable[j - 1], _focusable[j]);
}

// Checks against the list from the latest CollectFocusable; null is not focusable.
bool EventSystem::IsFocusable(const GameObject* go) const {
    return go && std::any_of(_focusable.begin(), _focusable.end(),
                             [go](const RectTransform* rt) { return &rt->gameObject() == go; });
}

void EventSystem::SetFocus(GameObject* go) {
    GameObject* old = _focus.Get();
    if (old == go) return;
    // Set before the callbacks, so a handler that asks for the focused control in OnBlur or
    // OnFocus already sees the new one.
    _focus = go;
    if (old) ForFocusHandlers(*old, [](FocusHandler& h) { h.OnBlur(); });
    if (go) ForFocusHandlers(*go, [](FocusHandler& h) { h.OnFocus(); });
}

// Picks a new focus when the current one can no longer hold it: a remembered control first, then
// one that prefers the focus, then the first in painting order, or none if the list is empty.
void EventSystem::Refocus() {
    if (GameObject* old = _focus.Get()) {
        if (_lost.size() == kMaxLost) _lost.erase(_lost.begin());
        _lost.emplace_back(old);
    }
    // The control that had the focus before the panel that is now gone, if it is back.
    for (size_t i = _lost.size(); i-- > 0;)
        if (IsFocusable(_lost[i].Get())) {
            GameObject* back = _lost[i].Get();
            // Drops the restored control and those lost after it. With A, B, C remembered and only
            // B back, B gets the focus and A alone stays.
            _lost.resize(i);
            return SetFocus(back);
        }
    for (RectTransform* rt : _focusable)
        if (Any(rt->gameObject(), &FocusHandler::PrefersFocus)) return SetFocus(&rt->gameObject());
    SetFocus(_focusable.empty() ? nullptr : &_focusable.front()->gameObject());
}

// Climbs from the hit element, since that may be a label inside the control. If no parent is
// focusable, the focus and its frame stay as they are.
void EventSystem::FocusFromPointer(GameObject* hit) {
    for (GameObject* go = hit; go; go = go->transform().Parent() ? &go->transform().Parent()->gameObject() : nullptr)
        if (IsFocusable(go)) {
            _focusVisible = false;
            return SetFocus(go);
        }
}

void EventSystem::Navigate(const input::InputSystem& input) {
    const input::Navigation& nav = input.GetNavigation();
    // Cleared before any early return, so CancelTaken speaks of this step only.
    _cancelTaken = false;
    // Back or the pause key may open a panel: its first control shows the frame at once.
    if (nav.Cancel() || nav.Pause()) _focusVisible = true;
    if (!nav.Any()) return;
    GameObject* focus = _focus.Get();
    if (nav.Move() != input::NavDirection::None && focus) {
        _focusVisible = true;
        // The nearest control in the direction, a sideways offset counting double; past the last, around to the
        // farthest one on the other side.
        const vec2 d = DirectionVector(nav.Move());
        bool taken = false;
        // Once one handler takes the step the others are not asked, and the return below also
        // skips a submit or cancel from the same step.
        ForFocusHandlers(*focus, [&](FocusHandler& h) { taken = taken || h.OnStep(d); });
        if (taken) return;
        // Relies on Process having repaired the focus first: a focused control comes from the
        // focusable list, so it has a RectTransform.
        const vec2 from = focus->GetComponent<RectTransform>()->ScreenRect().Center();
        GameObject* ahead = nullptr;
        GameObject* around = nullptr;
        float bestAhead = 0, bestAround = 0;
        for (RectTransform* rt : _focusable) {
            if (&rt->gameObject() == focus) continue;
            const vec2 v = rt->ScreenRect().Center() - from;
            // Moving right, a control offset by (100, 30) has along 100 and side 30, so it scores
            // 160 and loses to one at (150, 0), which scores 150.
            const float along = glm::dot(v, d), side = std::abs(v.x * d.y - v.y * d.x);
            // Controls within one unit of level with the focused one are neither ahead nor behind,
            // so they are passed over.
            if (along > 1) {
                if (const float score = along + 2 * side; !ahead || score < bestAhead) ahead = &rt->gameObject(), bestAhead = score;
            } else if (along < -1) {
                // Here along is negative, so the lowest score is the farthest control: -300
                // straight behind beats -100.
                if (const float score = along + 2 * side; !around || score < bestAround) around = &rt->gameObject(), bestAround = score;
            }
        }
        if (GameObject* next = ahead ? ahead : around) SetFocus(next);
        // Read again, so a move and a submit in the same step press the newly focused control.
        focus = _focus.Get();
    }
    if (nav.Submit() && focus) {
        _focusVisible = true;
        ForFocusHandlers(*focus, [](FocusHandler& h) { h.OnSubmit(); });
    }
    if (nav.Cancel()) {
        bool taken = false;
        // The focused control is asked first; only if it declines does the first cancel button in
        // painting order get pressed, through OnSubmit and without taking the focus.
        if (focus) ForFocusHandlers(*focus, [&](FocusHandler& h) { taken = taken || h.OnCancel(); });
        _cancelTaken = taken;
        if (taken) return;
        for (RectTransform* rt : _focusable)
            if (Any(rt->gameObject(), &FocusHandler::IsCancel)) {
                _cancelTaken = true;
                ForFocusHandlers(rt->gameObject(), [](FocusHandler& h) { h.OnSubmit(); });
                return;
            }
    }
}

// Advances one pointer by comparing the new down state with the stored one: a press, a held drag
// or a release.
void EventSystem::Step(UiSystem& ui, Pointer& p, vec2 position, vec2 delta, bool down, bool canceled, bool hovers) {
    GameObject* hit = ui.Raycast(position);
    p.hit = hit;
    p.position = position;
    if (hovers) Hover(p, hit, delta);
    if (down && !p.down) {
        p.down = true;
        p.pressPosition = position;
        // Press and drag targets are found separately, so a button inside a scrolling parent can
        // take the press while the parent takes the drag.
        GameObject* press = FindUp(hit, false);
        // A control that is not interactable swallows the press; it does not pass to a parent.
        p.press = press && Interactable(press) ? press : nullptr;
        GameObject* drag = FindUp(hit, true);
        p.drag = drag && Interactable(drag) ? drag : nullptr;
        if (GameObject* t = p.press.Get()) ForHandlers(*t, [&](PointerHandler& h) { h.OnPointerDown(Data(p, delta, t)); });
        // The drag begins together with the press, with no minimum distance, and OnDrag then comes
        // at each held step, even without movement.
        if (GameObject* t = p.drag.Get()) ForHandlers(*t, [&](PointerHandler& h) { h.OnBeginDrag(Data(p, delta, t)); });
    } else if (down) {
        if (GameObject* t = p.drag.Get()) ForHandlers(*t, [&](PointerHandler& h) { h.OnDrag(Data(p, delta, t)); });
    } else if (p.down) {
        GameObject* press = p.press.Get();
        // A click needs the release to land on the pressed object or a child of it, and the touch
        // not to be cancelled.
        Release(p, delta, !canceled && press && hit && (hit == press || hit->transform().IsChildOf(press->transform())));
    }
    // A lifted finger leaves its objects only now, so they hear up and click before the exit.
    if (!hovers) Hover(p, nullptr, delta);
}

void EventSystem::Release(Pointer& p, vec2 delta, bool click) {
    p.down = false;
    if (GameObject* t = p.press.Get()) {
        ForHandlers(*t, [&](PointerHandler& h) { h.OnPointerUp(Data(p, delta, t)); });
        // The reference is checked again because OnPointerUp may have destroyed the object.
        if (click && p.press.Get()) ForHandlers(*t, [&](PointerHandler& h) { h.OnPointerClick(Data(p, delta, t)); });
    }
    if (GameObject* t = p.drag.Get()) ForHandlers(*t, [&](PointerHandler& h) { h.OnEndDrag(Data(p, delta, t)); });
    p.press = nullptr;
    p.drag = nullptr;
}

// Sends exit and enter only for what changed between the old and new parent chains. Going from
// label, button, panel to icon, panel exits the label and the button and enters the icon; the
// panel hears nothing. A null hit exits everything.
void EventSystem::Hover(Pointer& p, GameObject* hit, vec2 delta) {
    _chain.clear();
    for (GameObject* go = hit; go; go = go->transform().Parent() ? &go->transform().Parent()->gameObject() : nullptr)
        _chain.emplace_back(go);
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* go) {
        return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
    };
    // Exits from the innermost out, then enters from the outermost in.
    for (const Ref<GameObject>& old : p.hovered)
        if (GameObject* go = old.Get(); go && !contains(_chain, go))
            ForHandlers(*go, [&](PointerHandler& h) { h.OnPointerExit(Data(p, delta, go)); });
    for (auto it = _chain.rbegin(); it != _chain.rend(); ++it)
        if (GameObject* go = it->Get(); go && !contains(p.hovered, go))
            ForHandlers(*go, [&](PointerHandler& h) { h.OnPointerEnter(Data(p, delta, go)); });
    // Stored after both loops, which still need the old list, and copied so that the pointer and
    // the shared scratch list each keep their buffers.
    p.hovered.assign(_chain.begin(), _chain.end());
}

}  // namespace ovelka::ui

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
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) fn(*h);
    }
}

// The object itself or the nearest parent with a handler that wants presses (or drags).
GameObject* FindUp(GameObject* go, bool drag) {
    for (; go; go = go->transform().Parent() ? &go->transform().Parent()->gameObject() : nullptr) {
        bool wants = false;
        ForHandlers(*go, [&](PointerHandler& h) { wants |= drag ? h.WantsDrag() : h.WantsPress(); });
        if (wants) return go;
    }
    return nullptr;
}

bool Interactable(GameObject* go) {
    auto* rt = go->GetComponent<RectTransform>();
    return !rt || rt->Interactable();
}

}  // namespace

void EventSystem::OnEnable() {
    if (auto* ui = engine().Get<UiSystem>()) ui->AddEventSystem(this);
}

void EventSystem::OnDisable() {
    if (auto* ui = engine().Get<UiSystem>()) ui->RemoveEventSystem(this);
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

EventSystem::Pointer& EventSystem::Get(int id) {
    for (Pointer& p : _pointers)
        if (p.id == id) return p;
    Pointer& p = _pointers.emplace_back();
    p.id = id;
    p.hovered.reserve(16);
    return p;
}

PointerEventData EventSystem::Data(const Pointer& p, vec2 delta, GameObject* target) const {
    return {p.id, p.position, delta, p.pressPosition, target};
}

void EventSystem::Process(UiSystem& ui, const input::InputSystem& input) {
    for (Pointer& p : _pointers) p.seen = false;
    const input::MouseState& mouse = input.GetDevices().mouse;
    if (mouse.used && !input.TouchSimulation() && input.GetPointerLock() != input::PointerLock::Locked) {
        Pointer& p = Get(MousePointerId);
        p.seen = true;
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
    std::erase_if(_pointers, [](const Pointer& p) { return !p.seen; });
}

void EventSystem::Step(UiSystem& ui, Pointer& p, vec2 position, vec2 delta, bool down, bool canceled, bool hovers) {
    GameObject* hit = ui.Raycast(position);
    p.hit = hit;
    p.position = position;
    if (hovers) Hover(p, hit, delta);
    if (down && !p.down) {
        p.down = true;
        p.pressPosition = position;
        GameObject* press = FindUp(hit, false);
        p.press = press && Interactable(press) ? press : nullptr;
        GameObject* drag = FindUp(hit, true);
        p.drag = drag && Interactable(drag) ? drag : nullptr;
        if (GameObject* t = p.press.Get()) ForHandlers(*t, [&](PointerHandler& h) { h.OnPointerDown(Data(p, delta, t)); });
        if (GameObject* t = p.drag.Get()) ForHandlers(*t, [&](PointerHandler& h) { h.OnBeginDrag(Data(p, delta, t)); });
    } else if (down) {
        if (GameObject* t = p.drag.Get()) ForHandlers(*t, [&](PointerHandler& h) { h.OnDrag(Data(p, delta, t)); });
    } else if (p.down) {
        GameObject* press = p.press.Get();
        Release(p, delta, !canceled && press && hit && (hit == press || hit->transform().IsChildOf(press->transform())));
    }
    if (!hovers) Hover(p, nullptr, delta);
}

void EventSystem::Release(Pointer& p, vec2 delta, bool click) {
    p.down = false;
    if (GameObject* t = p.press.Get()) {
        ForHandlers(*t, [&](PointerHandler& h) { h.OnPointerUp(Data(p, delta, t)); });
        if (click && p.press.Get()) ForHandlers(*t, [&](PointerHandler& h) { h.OnPointerClick(Data(p, delta, t)); });
    }
    if (GameObject* t = p.drag.Get()) ForHandlers(*t, [&](PointerHandler& h) { h.OnEndDrag(Data(p, delta, t)); });
    p.press = nullptr;
    p.drag = nullptr;
}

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
    p.hovered.assign(_chain.begin(), _chain.end());
}

}  // namespace ovelka::ui

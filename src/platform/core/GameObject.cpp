/*
 * Wires components to their object and keeps each object's cached activity in step with its own
 * flag and its parent's. Attaching a component and flipping an object's activity both end in the
 * scene's Wake for behaviours that come on, unless the object is in a batch. Changes also bump two
 * counters shared by all scenes, one for the hierarchy's shape and one for what is on in it.
 */
#include "GameObject.h"

#include "Engine.h"
#include "Reflection.h"
#include "Scene.h"

namespace ovelka {

namespace {
uint64_t gHierarchyVersion = 0;
uint64_t gStateVersion = 0;
}  // namespace

uint64_t hierarchy::Version() { return gHierarchyVersion; }
void hierarchy::Changed() { ++gHierarchyVersion; }
uint64_t hierarchy::StateVersion() { return gStateVersion; }
void hierarchy::StateChanged() { ++gStateVersion; }

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {
    // The transform is a member and does not pass through Attach, so its links are set by hand
    // here.
    _transform._gameObject = this;
    _transform._type = nullptr;
    _transform._class = component_class::Of<Transform>();
    hierarchy::Changed();
}

GameObject::~GameObject() { hierarchy::Changed(); }

Engine& GameObject::engine() const { return _scene->engine(); }

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool was = _activeInHierarchy;
    _activeSelf = active;
    OnHierarchyActivityMaybeChanged(was);
}

void GameObject::Wire(Component& c, const TypeInfo* type) {
    c._gameObject = this;
    c._type = type;
    hierarchy::Changed();
    // A behaviour whose type has no TypeInfo gets execution order 0. Both attach paths call Wire
    // before Wake, so the order is set by then.
    if (auto* b = c.As<Behaviour>()) b->_executionOrder = type ? type->executionOrder : 0;
}

void GameObject::Attach(std::unique_ptr<Component> c, const std::type_info& type) {
    Component* raw = c.get();
    Wire(*raw, TypeRegistry::Get().Find(std::type_index(type)));
    _components.push_back(std::move(c));
    // Behaviours on an inactive object are woken later, by OnHierarchyActivityMaybeChanged when it
    // turns active.
    if (_inBatch || !_activeInHierarchy) return;
    if (auto* b = raw->As<Behaviour>()) {
        std::vector<Behaviour*> one{b};
        _scene->Wake(one);
    }
}

Component* GameObject::AttachReflected(std::unique_ptr<Component> c, const TypeInfo& type, uint8_t hooks,
                                       uint32_t componentClass) {
    c->_class = componentClass;
    // AddComponent sets the class and hooks from its template type; here the caller must supply
    // them, as only the base type is known.
    if (auto* b = c->As<Behaviour>()) b->_hooks = hooks;
    Component* raw = c.get();
    _components.push_back(std::move(c));
    Wire(*raw, &type);
    if (!_inBatch && _activeInHierarchy)
        if (auto* b = raw->As<Behaviour>()) {
            std::vector<Behaviour*> one{b};
            _scene->Wake(one);
        }
    return raw;
}

void GameObject::OnHierarchyActivityMaybeChanged(bool wasActiveInHierarchy) {
    const Transform* parent = _transform.Parent();
    const bool now = _activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
    if (now == wasActiveInHierarchy && now == _activeInHierarchy) return;

    // Walk the subtree: every object whose cached activity flips, parents before children.
    std::vector<GameObject*> changed;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        const Transform* p = g->_transform.Parent();
        const bool active = g->_activeSelf && (!p || p->gameObject()._activeInHierarchy);
        // An object whose activity stays the same shields its whole subtree, since a child depends
        // only on its own flag and its parent's cached one. The starting object is exempt, so its
        // children are still checked.
        if (active == g->_activeInHierarchy && g != this) continue;
        if (active != g->_activeInHierarchy) {
            g->_activeInHierarchy = active;
            changed.push_back(g);
        }
        const auto& kids = g->_transform.Children();
        // Pushed in reverse so that the first child is popped first.
        for (size_t i = kids.size(); i-- > 0;) stack.push_back(&kids[i]->gameObject());
    }
    if (changed.empty()) return;
    hierarchy::StateChanged();
    // The cached flags are already updated at this point; a batch only holds back the hooks.
    if (_inBatch) return;

    if (now) {
        // Behaviours of the whole subtree go to the scene in one call, not object by object.
        std::vector<Behaviour*> waking;
        for (GameObject* g : changed)
            for (auto& c : g->_components)
                if (auto* b = c->As<Behaviour>()) waking.push_back(b);
        _scene->Wake(waking);
    } else {
        for (GameObject* g : changed) {
            for (auto& c : g->_components)
                if (auto* b = c->As<Behaviour>(); b && b->_live) {
                    // The behaviour is marked as not live before its hook runs, so OnDisable
                    // already sees it that way.
                    _scene->SetLive(*b, false);
                    b->OnDisable();
                }
            GameScheduler(engine()).StopOwnedBy(*g);
        }
    }
}

}  // namespace ovelka

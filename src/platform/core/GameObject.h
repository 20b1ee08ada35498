// GameObject.h: a scene object: name, tag, layer, active flag, its Transform and its components.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Behaviour.h"
#include "Layers.h"
#include "Transform.h"

namespace ovelka {

class Scene;

// A count bumped whenever, in any scene, an object is made or destroyed, a component is added or removed, or a
// transform changes parent: caches of the hierarchy's shape (the UI's list of elements) compare against it.
// StateVersion counts the changes of what is on in it: an object's activity in the hierarchy, a behaviour enabled or
// disabled, and a watched transform's scale (Transform::WatchScale); caches of what it shows (the UI's layout)
// compare against that.
namespace hierarchy {
uint64_t Version();
void Changed();
uint64_t StateVersion();
void StateChanged();
}  // namespace hierarchy

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int GetLayer() const { return _layer; }
    void SetLayer(int layer) {
        _layer = layer;
        _transform.Changed();
    }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene& scene() const { return *_scene; }
    Engine& engine() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) raw->_hooks = Behaviour::HooksOf<T>();
        raw->_class = component_class::Of<T>();
        Attach(std::move(c), typeid(T));
        return raw;
    }
    // The first component of type T (or derived from it) on this object, or null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = c->template As<T>()) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    // This object first, then its children depth first; inactive children only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = c->template As<T>()) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Used by the reflection table's factories: c is of the class numbered componentClass.
    Component* AttachReflected(std::unique_ptr<Component> c, const TypeInfo& type, uint8_t hooks,
                               uint32_t componentClass);

private:
    friend class Scene;
    friend class Transform;
    friend class Behaviour;
    void Attach(std::unique_ptr<Component> c, const std::type_info& type);
    void Wire(Component& c, const TypeInfo* type);
    // After a change of parent or active flag: run enable or disable hooks where the hierarchy's activity changed.
    void OnHierarchyActivityMaybeChanged(bool wasActiveInHierarchy);

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _inBatch = false;  // made during a scene load or Instantiate: hooks wait for the batch's end
    bool _dying = false;
    bool _dontDestroyOnLoad = false;
    bool _destroyQueued = false;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace ovelka

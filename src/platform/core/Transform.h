// Transform.h: position, rotation and scale, local to the parent, and the parent-child hierarchy.
#pragma once

#include <string_view>
#include <vector>

#include "Component.h"
#include "Math.h"

namespace ovelka {

class Transform : public Component {
public:
    ~Transform() override;

    // Local to the parent (or the world, for a root).
    vec3 LocalPosition() const { return _localPosition; }
    quat LocalRotation() const { return _localRotation; }
    vec3 LocalScale() const { return _localScale; }
    vec3 LocalEulerAngles() const { return ToEuler(_localRotation); }
    // A setter that leaves the value as it was changes nothing: the transform is not marked changed.
    void SetLocalPosition(vec3 p) {
        if (p == _localPosition) return;
        _localPosition = p;
        Changed();
    }
    void SetLocalRotation(quat q) {
        if (q == _localRotation) return;
        q = glm::normalize(q);
        if (q == _localRotation) return;
        _localRotation = q;
        Changed();
    }
    void SetLocalScale(vec3 s) {
        if (s == _localScale) return;
        _localScale = s;
        if (_scaleWatched) WatchedScaleChanged();
        Changed();
    }
    // From now on a change of its local scale counts as a change of state (hierarchy::StateVersion): the UI watches
    // its elements' scales, which place them.
    void WatchScale() { _scaleWatched = true; }
    void SetLocalEulerAngles(vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

    // In the world.
    vec3 Position() const;
    quat Rotation() const;
    vec3 EulerAngles() const { return ToEuler(Rotation()); }
    vec3 LossyScale() const;
    void SetPosition(vec3 world);
    void SetRotation(quat world);
    void SetEulerAngles(vec3 degrees) { SetRotation(FromEuler(degrees)); }
    void SetPositionAndRotation(vec3 p, quat q) {
        SetPosition(p);
        SetRotation(q);
    }

    vec3 Forward() const { return Rotation() * axis::Forward; }
    vec3 Right() const { return Rotation() * axis::Right; }
    vec3 Up() const { return Rotation() * axis::Up; }

    mat4 LocalToWorld() const;
    mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    vec3 TransformPoint(vec3 local) const { return vec3(LocalToWorld() * vec4(local, 1)); }
    vec3 InverseTransformPoint(vec3 world) const { return vec3(WorldToLocal() * vec4(world, 1)); }
    vec3 TransformDirection(vec3 local) const { return Rotation() * local; }
    vec3 InverseTransformDirection(vec3 world) const { return glm::inverse(Rotation()) * world; }

    // Turns by Euler angles in degrees, about the own axes (local) or the world's.
    void Rotate(vec3 degrees, bool worldSpace = false);
    void LookAt(vec3 worldTarget, vec3 up = axis::Up);

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    Transform& Root();
    // Moves under parent (null: to the root); keeps the world pose when worldPositionStays.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(size_t i) const { return *_children[i]; }
    const std::vector<Transform*>& Children() const { return _children; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    size_t SiblingIndex() const;

    // Marks the transform as changed (its pose, scale, parent, or its object's layer): it joins the engine's list of
    // changed transforms (Engine::TakeChangedTransforms) unless it is on it already.
    void Changed() {
        if (!_changeList) ListChange();
    }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void ListChange();
    void WatchedScaleChanged();
    vec3 _localPosition{0};
    quat _localRotation = Identity();
    vec3 _localScale{1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    std::vector<Transform*>* _changeList = nullptr;  // the engine's list of changed transforms, while on it
    size_t _changeSlot = 0;                          // its place there
    bool _scaleWatched = false;
};

}  // namespace ovelka

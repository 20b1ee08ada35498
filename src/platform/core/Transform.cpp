/*
 * Computes world poses from local ones and maintains the parent-child links. Only local values are
 * stored: world getters walk up the parents on every call, and world setters convert to local
 * values and go through the local setters. Those setters put the transform on the engine's change
 * list, at most once while it is listed.
 */
#include "Transform.h"

#include <algorithm>

#include "Engine.h"
#include "GameObject.h"

namespace ovelka {

Transform::~Transform() {
    // The slot is blanked, not erased, so the places other transforms remember stay right; readers
    // of the list must skip nulls.
    if (_changeList) (*_changeList)[_changeSlot] = nullptr;  // no search: a scene's tear-down stays linear
}

void Transform::ListChange() {
    _changeList = &gameObject().engine()._changedTransforms;
    _changeSlot = _changeList->size();
    _changeList->push_back(this);
}

vec3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

quat Transform::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

// Multiplies scales per axis and ignores rotation, so it is not exact under a rotated parent with
// uneven scale.
vec3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

void Transform::SetPosition(vec3 world) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world); }

void Transform::SetRotation(quat world) { SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * world : world); }

mat4 Transform::LocalToWorld() const {
    // Scales first, then rotates, then moves: with scale 2, no rotation and position (5,0,0), the
    // point (1,0,0) lands at (7,0,0).
    mat4 m = glm::translate(mat4(1), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(mat4(1), _localScale);
    return _parent ? _parent->LocalToWorld() * m : m;
}

void Transform::Rotate(vec3 degrees, bool worldSpace) {
    const quat q = FromEuler(degrees);
    if (worldSpace) {
        SetRotation(q * Rotation());
    } else {
        SetLocalRotation(_localRotation * q);
    }
}

void Transform::LookAt(vec3 worldTarget, vec3 up) {
    const vec3 d = worldTarget - Position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (glm::dot(d, d) > 1e-12f) SetRotation(LookRotation(d, up));
}

void Transform::WatchedScaleChanged() { hierarchy::StateChanged(); }

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    assert((!parent || !parent->IsChildOf(*this)) && "SetParent: a transform cannot become a child of its own child");
    // World pose and activity must be read before _parent changes, as they depend on the old
    // parents.
    const vec3 p = Position();
    const quat r = Rotation();
    const vec3 s = LossyScale();
    const bool wasActive = gameObject().ActiveInHierarchy();
    hierarchy::Changed();
    Changed();
    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
        const vec3 ps = _parent ? _parent->LossyScale() : vec3(1);
        // World scale 6 under a parent of scale 2 becomes local 3.
        _localScale = s / ps;
    }
    gameObject().OnHierarchyActivityMaybeChanged(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : _children) {
        if (c->gameObject().Name() == head) {
            if (slash == std::string_view::npos) return c;
            // For "Arm/Hand", an "Arm" without a "Hand" does not end the search; a later sibling
            // of the same name is tried too.
            if (Transform* t = c->Find(path.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as its own child; SetParent's assert relies on that
    // to refuse a transform as its own parent.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

size_t Transform::SiblingIndex() const {
    if (!_parent) return 0;
    return size_t(std::find(_parent->_children.begin(), _parent->_children.end(), this) - _parent->_children.begin());
}

}  // namespace ovelka

/*
 * Keeps a collider's place in the physics world in step with its state. Enabling adds it to the
 * world; disabling or destroying it removes it, and the stored world pointer tells whether it is
 * in. Setters store their value first, then ask that world, if there is one, to rebuild or rehome
 * it.
 */
#include "Collider.h"

#include <btBulletCollisionCommon.h>

#include "CharacterController.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"

namespace ovelka {

Collider::Collider() = default;

Collider::~Collider() {
    if (_world) _world->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    if (trigger && dynamic_cast<CharacterController*>(this)) {
        engine().log().Warning(Describe() + " cannot be a trigger; the flag stays off");
        return;
    }
    _isTrigger = trigger;
    if (_world) _world->Rehome(*this);
}

void Collider::SetCenter(vec3 center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_world) _world->RebuildShape(*this);
}

bool Collider::IsStaticGeometry() const {
    return IsActiveAndEnabled() && !_isTrigger && !gameObject().GetComponent<Rigidbody>();
}

void Collider::AppendTriangles(std::vector<vec3>& vertices) const { AppendShapeTriangles(vertices); }

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(engine())) {
        world->Add(*this);
    } else {
        engine().log().Warning(Describe() + ": no physics world is installed; the collider does nothing");
    }
}

void Collider::OnDisable() {
    if (_world) _world->Remove(*this);
}

vec3 Collider::WorldCenter() const {
    const Transform& t = transform();
    // The offset is scaled, then turned, then moved: a centre of (0, 1, 0) at scale 2 lies 2 units
    // along the object's own up axis.
    return t.Position() + t.Rotation() * (_center * t.LossyScale());
}

vec3 Collider::WorldScale() const { return glm::abs(transform().LossyScale()); }

std::string Collider::Describe() const { return TypeName() + " on '" + gameObject().Name() + "'"; }

}  // namespace ovelka

#include "GravityModifier.h"

#include "platform/physics/PhysicsWorld.h"

namespace ovelka {

void GravityModifier::Reflect(TypeBuilder<GravityModifier>& t) {
    t.Field("_rb", &GravityModifier::_rb)
        .Field("_gravityMultiplier", &GravityModifier::_gravityMultiplier)
        .Method("SetGravityMultiplier", &GravityModifier::SetGravityMultiplier);
}

void GravityModifier::Start() { _rb = GetComponent<Rigidbody>(); }

void GravityModifier::FixedUpdate() {
    const PhysicsWorld* world = PhysicsWorld::Find(engine());
    if (!_rb || !world) return;
    // A force, not an acceleration: a heavier body gains less from it.
    _rb->AddForce(vec3(0, -1, 0) * glm::length(world->Gravity()) * _gravityMultiplier, ForceMode::Force);
}

}  // namespace ovelka

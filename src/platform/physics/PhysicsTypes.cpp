/*
 * Enters the collider types, the character controller and the rigid body in the shared
 * TypeRegistry, each under a string equal to its class name, in a single call.
 */
#include "PhysicsTypes.h"

#include "BoxCollider.h"
#include "CapsuleCollider.h"
#include "CharacterController.h"
#include "MeshCollider.h"
#include "Rigidbody.h"
#include "SphereCollider.h"

namespace ovelka {

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<MeshCollider>("MeshCollider");
    r.Register<CharacterController>("CharacterController");
    r.Register<Rigidbody>("Rigidbody");
}

}  // namespace ovelka

/*
 * Forwards object, transform and body lookups to the reported collider through an unchecked
 * pointer, so a default-made Collision or RaycastHit, whose collider is null, must not be asked.
 */
#include "Collision.h"

#include "Collider.h"

namespace ovelka {

GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }
Rigidbody* Collision::rigidbody() const { return collider->AttachedRigidbody(); }

GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }
Transform& RaycastHit::transform() const { return collider->transform(); }
Rigidbody* RaycastHit::rigidbody() const { return collider->AttachedRigidbody(); }

}  // namespace ovelka

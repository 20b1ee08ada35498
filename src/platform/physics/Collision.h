// Collision.h: what a contact and a ray hit report, and how a query treats trigger volumes.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace ovelka {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnCollisionEnter receives: the other side of a contact that has just begun. Valid during the call.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    vec3 point{0};                 // a point of the contact, world space
    vec3 normal{0};                // unit, from the other collider toward this object
    vec3 relativeVelocity{0};      // the other's velocity minus this object's, units per second

    GameObject& gameObject() const;
    Transform& transform() const;
    Rigidbody* rigidbody() const;  // the other's rigid body, or null
};

// One hit of a ray cast. The collider stays valid until the end of the frame.
struct RaycastHit {
    vec3 point{0};
    vec3 normal{0};       // unit surface normal at the point
    float distance = 0;   // from the ray's origin, units
    Collider* collider = nullptr;

    GameObject& gameObject() const;
    Transform& transform() const;
    Rigidbody* rigidbody() const;
};

// Whether a query hits trigger volumes: as the world's default says, never, or always.
enum class QueryTriggerInteraction : uint8_t { UseGlobal, Ignore, Collide };

}  // namespace ovelka

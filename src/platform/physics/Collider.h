// Collider.h: the common base of the colliders (box, sphere, capsule, mesh, character controller): a trigger flag,
// a centre, and the collider's place in the physics world.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/StaticGeometry.h"
#include "platform/core/TypeBuilder.h"

class btCollisionObject;
class btCollisionShape;

namespace ovelka {

class PhysicsWorld;
class Rigidbody;

// A collider takes part in physics while it is enabled and its object is active. Without a Rigidbody on its own
// object it is static: it stands where its transform puts it (moving the transform moves it) and, unless it is a
// trigger, belongs to the scene's static geometry. With one, a solid collider is a part of that body and a trigger
// collider is a volume that follows it.
class Collider : public Behaviour, public StaticGeometry {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // In the object's own space, scaled with it.
    vec3 Center() const { return _center; }
    void SetCenter(vec3 center);

    // The rigid body this collider moves with, or null.
    Rigidbody* AttachedRigidbody() const { return _body; }
    // Registered with the physics world: enabled, active, and a world is installed.
    bool InWorld() const { return _world != nullptr; }

    bool IsStaticGeometry() const override;
    void AppendTriangles(std::vector<vec3>& vertices) const override;

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class T>
    static void ReflectCollider(TypeBuilder<T>& t) {
        t.template Field<bool>("isTrigger", &T::_isTrigger).template Field<vec3>("center", &T::_center);
    }
    // The shape for an absolute world scale, around the collider's centre; convex when asked (a body's part).
    // Null, with an error logged, when the fields describe no shape.
    virtual std::unique_ptr<btCollisionShape> MakeShape(vec3 scale, bool convex) = 0;
    // The shape's triangles in world space, three vertices each.
    virtual void AppendShapeTriangles(std::vector<vec3>& out) const = 0;
    // Rebuilds the shape after a change of a field that shapes it.
    void ShapeChanged();
    // The centre in world space, and the object's absolute world scale.
    vec3 WorldCenter() const;
    vec3 WorldScale() const;
    // "BoxCollider on 'Wall'", for messages.
    std::string Describe() const;

    bool _isTrigger = false;
    vec3 _center{0};

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class CharacterController;
    enum class Role : uint8_t { Static, Follower, Controller, Part };

    PhysicsWorld* _world = nullptr;
    Rigidbody* _body = nullptr;  // the body this is a part of, or follows
    Role _role = Role::Static;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;  // its own object; none while it is a body's part
    // The scale, pose and layer the world last built and placed it for.
    vec3 _scale{1};
    vec3 _position{0};
    quat _rotation{1, 0, 0, 0};
    int _layer = 0;
    size_t _slot = 0;  // its place in the world's list of colliders
};

}  // namespace ovelka

// Rigidbody.h: a body that physics moves: mass, gravity, drag, constraints, velocities, forces and moves.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"

class btCompoundShape;
class btRigidBody;

namespace ovelka {

class Collider;
class PhysicsWorld;

// How AddForce acts: a force (mass-scaled) or an acceleration over the coming step, or an instant impulse
// (mass-scaled) or velocity change.
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

// Axes that the solver may not move along or turn about (world axes). The values are bits and add up: 122 is
// position x and z and every rotation.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (int(set) & int(bits)) == int(bits);
}

// The body's colliders are the solid colliders of its own object; its pose is its object's transform, which
// follows the body after each physics step. Setting the transform of a dynamic body teleports it; a kinematic body
// follows its transform (or MovePosition / MoveRotation) and pushes dynamic bodies out of its way.
class Rigidbody : public Behaviour {
public:
    static void Reflect(TypeBuilder<Rigidbody>& t);
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);  // [Limit: > 0] [Units: kg]
    float Drag() const { return _drag; }
    void SetDrag(float drag);  // [Limit: >= 0] [Units: 1/s] the velocity loses drag × dt of itself each step
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    // Units per second, and radians per second about the world axes.
    vec3 Velocity() const;
    void SetVelocity(vec3 velocity);
    vec3 AngularVelocity() const;
    void SetAngularVelocity(vec3 velocity);
    void AddForce(vec3 force, ForceMode mode = ForceMode::Force);

    // Moves the body to a pose at the next physics step: a kinematic body travels there during the step (pushing
    // what it meets), a dynamic one is put there. The transform follows after the step.
    void MovePosition(vec3 position);
    void MoveRotation(quat rotation);

    // The body's pose in the physics world (the transform's after each step).
    vec3 Position() const;
    quat Rotation() const;
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    // Mass, inertia, gravity, drag and the constraint factors, onto the Bullet body.
    void ApplySettings();
    void Reject(const char* what, const std::string& value) const;  // logs a setting out of range

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;

    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btRigidBody> _rigid;
    std::unique_ptr<btCompoundShape> _compound;
    std::vector<Collider*> _parts;     // solid colliders, in the compound's child order
    std::vector<Collider*> _followers; // trigger colliders that follow the body
    std::optional<vec3> _movePosition;
    std::optional<quat> _moveRotation;
    // The transform's pose as the world last read or wrote it, and the layer and scale it built for.
    vec3 _position{0};
    quat _rotation{1, 0, 0, 0};
    vec3 _scale{1};
    int _layer = 0;
    bool _wasAwake = false;    // active before the step
    vec3 _velocityBefore{0};  // before the step: the velocity its contacts of that step began with
};

// Constraints in a scene file: the integer sum of the bits above.
template <>
struct FieldTraits<RigidbodyConstraints> {
    static constexpr const char* Kind = "constraints";
    static void Read(const Json& j, RigidbodyConstraints& out, FieldReader& r);
    static Json Write(const RigidbodyConstraints& v) { return int(v); }
};

}  // namespace ovelka

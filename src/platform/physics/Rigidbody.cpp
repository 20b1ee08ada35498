/*
 * Keeps a body's settings and carries them onto its Bullet body, which exists while the component
 * is part of a physics world. The setters check and store a value, then have ApplySettings rewrite
 * the derived Bullet state; without a Bullet body the value just waits in its field. Velocities
 * and forces go straight to Bullet and are ignored for a kinematic body or when there is none.
 * MovePosition and MoveRotation only record a target pose for the coming step.
 */
#include "Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "BulletMath.h"
#include "PhysicsWorld.h"

namespace ovelka {

using namespace physics;

namespace {

constexpr int kConstraintBits = int(RigidbodyConstraints::FreezeAll);

// Bullet scales a velocity by (1 - damping)^dt each step; drag d is to scale it by 1 / (1 + d × dt).
float DampingFor(float drag) {
    const float dt = float(Time::FixedDeltaTime);
    // Solves (1 - damping)^dt = 1 / (1 + drag × dt) for damping. With dt 0.02 and drag 1 it is 1 -
    // 1.02^-50, about 0.63, and 0.37^0.02 gives back the wanted 0.98 per step.
    return glm::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// A frozen axis gets 0 and a free one 1, to multiply vectors with: position bits 2 + 8 give the
// linear factor (0, 1, 0).
btVector3 Factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return {HasConstraint(c, x) ? 0.0f : 1.0f, HasConstraint(c, y) ? 0.0f : 1.0f, HasConstraint(c, z) ? 0.0f : 1.0f};
}

}  // namespace

void FieldTraits<RigidbodyConstraints>::Read(const Json& j, RigidbodyConstraints& out, FieldReader& r) {
    if (!j.is_number_integer()) return r.Fail("expected an integer sum of constraint bits, got " + JsonTypeName(j));
    int v = 0;
    if (std::string e = json::ToInt(j, v); !e.empty()) return r.Fail(std::move(e));
    // Bits outside FreezeAll (126) fail: 1 and 128 are refused, 0 and 122 pass. On failure out
    // keeps its value.
    if (v < 0 || (v & ~kConstraintBits) != 0)
        return r.Fail("constraints " + std::to_string(v) +
                      " is not a sum of 2, 4, 8 (freeze position x, y, z) and 16, 32, 64 (freeze rotation x, y, z)");
    out = RigidbodyConstraints(int(v));
}

// The fields are bound by member pointer and not through the setters, so OnEnable is where a bad
// mass or drag from here gets corrected.
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::_mass)
        .Field("drag", &Rigidbody::_drag)
        .Field("angularDrag", &Rigidbody::_angularDrag)
        .Field("useGravity", &Rigidbody::_useGravity)
        .Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("constraints", &Rigidbody::_constraints);
}

// Constructor and destructor are defined here because the unique_ptr members need the full Bullet
// types, which the header only declares.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Must come before the members are destroyed, since Bullet's world refers to its bodies by
    // plain pointer.
    if (_world) _world->Remove(*this);
}

void Rigidbody::OnEnable() {
    const std::string where = "Rigidbody on '" + gameObject().Name() + "'";
    // The negated comparison also catches NaN.
    if (!(_mass > 0) || !std::isfinite(_mass)) {
        engine().log().Error(where + ": mass " + std::to_string(_mass) + " is not positive; 1 is used");
        _mass = 1;
    }
    if (!(_drag >= 0) || !(_angularDrag >= 0)) {
        engine().log().Error(where + ": a negative drag; 0 is used");
        // The order of arguments matters: std::max(0, NaN) returns its first argument, 0, while
        // the reverse would keep the NaN. A valid drag passes unchanged.
        _drag = std::max(0.0f, _drag);
        _angularDrag = std::max(0.0f, _angularDrag);
    }
    if (PhysicsWorld* world = PhysicsWorld::Find(engine())) {
        world->Add(*this);
    } else {
        engine().log().Warning(where + ": no physics world is installed; the body does nothing");
    }
}

void Rigidbody::OnDisable() {
    if (_world) _world->Remove(*this);
}

// Needs _rigid with its collision shape already set, and _world for the gravity. It rewrites the
// whole state, because mass, inertia, flags, gravity and activation all depend on _isKinematic.
void Rigidbody::ApplySettings() {
    btRigidBody& b = *_rigid;
    if (_isKinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));  // marks it static as well, as Bullet's kinematic bodies are
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // A solid ball has inertia 2/5 × m × r², which for r = 0.5 is 0.1 × m. It stands for an
        // empty shape, which Bullet cannot compute an inertia for.
        btVector3 inertia(0.1f * _mass, 0.1f * _mass, 0.1f * _mass);  // a ball of diameter 1, without parts
        if (b.getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            b.getCollisionShape()->calculateLocalInertia(_mass, inertia);
        b.setMassProps(_mass, inertia);
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // Recomputes the world-space inertia from the local one just set; the solver would otherwise
    // turn the body with the old values.
    b.updateInertiaTensor();
    b.setGravity(_useGravity && !_isKinematic ? ToBt(_world->Gravity()) : btVector3(0, 0, 0));
    b.setDamping(DampingFor(_drag), DampingFor(_angularDrag));
    using C = RigidbodyConstraints;
    const btVector3 linear = Factors(_constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
    const btVector3 angular = Factors(_constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    b.setLinearFactor(linear);
    b.setAngularFactor(angular);
    // The factors hold back later changes but not the velocity the body already has: (3, 1, 0)
    // with x newly frozen must become (0, 1, 0), or it would keep sliding.
    b.setLinearVelocity(b.getLinearVelocity() * linear);
    b.setAngularVelocity(b.getAngularVelocity() * angular);
    b.setSleepingThresholds(0.1f, 0.1f);
    if (_isKinematic) {
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet's ordinary state change is ignored under DISABLE_DEACTIVATION, so a body that was
        // kinematic has to be forced out of it before it can sleep again.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0) || !std::isfinite(mass)) return Reject("mass", std::to_string(mass));
    _mass = mass;
    if (_rigid) ApplySettings();
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0)) return Reject("drag", std::to_string(drag));
    _drag = drag;
    if (_rigid) ApplySettings();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0)) return Reject("angular drag", std::to_string(drag));
    _angularDrag = drag;
    if (_rigid) ApplySettings();
}

void Rigidbody::Reject(const char* what, const std::string& value) const {
    engine().log().Error("Rigidbody on '" + gameObject().Name() + "': " + what + " " + value +
                         " is out of range; it stays as it was");
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    if (_rigid) ApplySettings();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // An unchanged value returns early and spares the body a rebuild.
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    if (_world) _world->RebuildBody(*this);  // Bullet takes a body out of the world to change its kind
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Negative values are refused by the same mask, as their sign bit lies outside it.
    if (int(constraints) & ~kConstraintBits) return Reject("constraints", std::to_string(int(constraints)));
    _constraints = constraints;
    if (_rigid) ApplySettings();
}

vec3 Rigidbody::Velocity() const { return _rigid ? ToGlm(_rigid->getLinearVelocity()) : vec3(0); }

void Rigidbody::SetVelocity(vec3 velocity) {
    if (!_rigid || _isKinematic) return;
    // The factor drops frozen axes: (1, 2, 3) with y frozen is set as (1, 0, 3). The body is then
    // woken, as a sleeping one would not move.
    _rigid->setLinearVelocity(ToBt(velocity) * _rigid->getLinearFactor());
    _rigid->activate(true);
}

vec3 Rigidbody::AngularVelocity() const { return _rigid ? ToGlm(_rigid->getAngularVelocity()) : vec3(0); }

void Rigidbody::SetAngularVelocity(vec3 velocity) {
    if (!_rigid || _isKinematic) return;
    _rigid->setAngularVelocity(ToBt(velocity) * _rigid->getAngularFactor());
    _rigid->activate(true);
}

void Rigidbody::AddForce(vec3 force, ForceMode mode) {
    if (!_rigid || _isKinematic) return;
    btRigidBody& b = *_rigid;
    b.activate(true);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;  // the step integrates it
        // Bullet divides a force by the mass, so it is multiplied in first: acceleration 2 on mass
        // 4 is applied as force 8.
        case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * _mass)); break;
        case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange:
            // Setting the velocity directly bypasses the linear factor that Bullet applies to
            // forces and impulses, so it is applied here.
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(force) * b.getLinearFactor());
            break;
    }
}

void Rigidbody::MovePosition(vec3 position) {
    // A second call before the step replaces the first.
    _movePosition = position;
    WakeUp();
}

void Rigidbody::MoveRotation(quat rotation) {
    _moveRotation = glm::normalize(rotation);
    WakeUp();
}

vec3 Rigidbody::Position() const {
    return _rigid ? ToGlm(_rigid->getWorldTransform().getOrigin()) : transform().Position();
}

quat Rigidbody::Rotation() const {
    return _rigid ? ToGlm(_rigid->getWorldTransform().getRotation()) : transform().Rotation();
}

// A kinematic body, or a component without a Bullet body, counts as awake.
bool Rigidbody::IsSleeping() const { return _rigid && !_isKinematic && _rigid->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (_rigid && !_isKinematic) _rigid->activate(true);
}

}  // namespace ovelka

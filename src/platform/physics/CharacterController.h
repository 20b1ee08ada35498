// CharacterController.h: an upright capsule that moves by displacements, sliding along what it meets, climbing
// steps and gentle slopes, and reporting where it touched.
#pragma once

#include <cstdint>

#include "CapsuleSweep.h"
#include "Collider.h"

class btCollisionObject;
class btConvexShape;
class btVector3;

namespace ovelka {

// Where the last Move touched something. Bits: a Move can touch on several sides.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) { return CollisionFlags(uint8_t(a) | uint8_t(b)); }
constexpr bool HasFlag(CollisionFlags set, CollisionFlags bit) { return (uint8_t(set) & uint8_t(bit)) != 0; }

// Not a rigid body: nothing pushes it, and it moves only by Move (collide and slide on convex sweeps) or when its
// transform is set (a teleport). It is a collider for everything else: rays hit it, it enters trigger volumes, and
// what it runs into receives OnCollisionEnter. The capsule stays upright whatever the object's rotation; the
// object's scale shapes it (height by the vertical scale, radius by the larger horizontal one).
class CharacterController : public Collider {
public:
    static void Reflect(TypeBuilder<CharacterController>& t);

    // Moves by displacement (world units), stopping at and sliding along solid colliders on layers that collide
    // with its own; returns where it touched. The transform moves with it.
    CollisionFlags Move(vec3 displacement);

    // Touched ground in the last Move.
    bool IsGrounded() const { return HasFlag(_flags, CollisionFlags::Below); }
    CollisionFlags Flags() const { return _flags; }
    // The displacement of the last Move over the frame time (zero when game time stands still).
    vec3 Velocity() const { return _velocity; }

    float Height() const { return _height; }
    void SetHeight(float height);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float offset) { _stepOffset = offset; }
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees) {
        _slopeLimit = degrees;
        _resting = false;
    }
    float SkinWidth() const { return _skinWidth; }
    void SetSkinWidth(float width) {
        _skinWidth = width;
        _resting = false;
    }

    bool IsStaticGeometry() const override { return false; }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(vec3 scale, bool convex) override;
    void AppendShapeTriangles(std::vector<vec3>& out) const override;

private:
    friend class ContactTracker;
    friend class PhysicsWorld;
    struct Pass;
    struct Sweep;
    // Radius and half height of the cylinder part, in world units.
    float WorldRadius() const;
    float WorldHalfCylinder() const;
    // The capsule's axis and radius about a centre, and its bounds swept from one centre to another.
    physics::Capsule Segment(vec3 center) const;
    void Bounds(vec3 from, vec3 to, btVector3& min, btVector3& max) const;
    Sweep Cast(vec3 from, vec3 to) const;
    // Asks the broadphase once for what the sweeps of a move from start by displacement may meet.
    void GatherCandidates(vec3 start, vec3 displacement);
    void Depenetrate(vec3& position) const;
    // One try at the move from position, with the given step height.
    Pass Try(vec3 position, vec3 displacement, float step) const;
    bool Walkable(vec3 normal) const;
    // Whether a slanted touch from below, no higher than reach, is the edge of walkable ground.
    bool StandsOn(const Sweep& s, vec3 center, float reach) const;

    // The largest radius, height or step a scene may give: a room's size, far beyond any body.
    static constexpr float kMaxSize = 100;
    float _height = 2;         // [Limit: 0..kMaxSize] [Units: m] end to end, before the scale
    float _radius = 0.5f;      // [Limit: 0..kMaxSize] [Units: m]
    float _slopeLimit = 45;    // [Limit: 0..90] [Units: deg] from the horizontal, the steepest it walks up
    float _stepOffset = 0.3f;  // [Limit: 0..kMaxSize] [Units: m] the highest step it climbs
    float _skinWidth = 0.08f;  // [Limit: 0..1] [Units: m] the gap it keeps to what it touches

    static constexpr int kMaxHits = 8;  // touches of one move that are reported
    CollisionFlags _flags = CollisionFlags::None;
    vec3 _velocity{0};
    // At rest: the last move went straight down onto walkable ground and left it where it was. While nothing near
    // it changes (the world ends the rest when something within _restMin.._restMax moves, comes or goes), another
    // such move would sweep to the same end and touch the same: it is not swept again.
    struct Touch {
        Collider* collider;
        vec3 point, normal;
    };
    bool _resting = false;
    vec3 _restMin{0}, _restMax{0};  // [Units: m] world bounds that the sweeps of a move at rest reach
    int _restTouchCount = 0;
    Touch _restTouches[kMaxHits];
    // What the sweeps of the current move may meet (GatherCandidates); -1: more than fit, the sweeps ask the world.
    static constexpr int kMaxCandidates = 64;
    int _candidateCount = -1;
    const btCollisionObject* _candidates[kMaxCandidates];
    // The triangles of the candidates that are triangle meshes: candidate k's are from _firstTriangle[k] up to
    // _firstTriangle[k + 1].
    static constexpr size_t kTypicalTriangles = 256;  // near a move through a house's mesh: about 30
    std::vector<physics::WorldTriangle> _triangles;
    int _firstTriangle[kMaxCandidates + 1];
    bool _moved = false;  // since the last physics step
    bool _warnedOutside = false;
    bool _warnedNotFinite = false;
};

}  // namespace ovelka

#include "CharacterController.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "BulletMath.h"
#include "PhysicsWorld.h"
#include "ShapeTriangles.h"

namespace ovelka {

using namespace physics;

namespace {
constexpr int kSlides = 4;         // sweeps per direction of a move, each sliding on from the last hit
constexpr int kMaxHits = 8;        // touches of one move that are reported
constexpr float kMinMove = 1e-5f;  // shorter motions are not swept
}  // namespace

// One convex sweep: how far the capsule may travel, and what stopped it.
struct CharacterController::Sweep {
    bool hit = false;
    float travel = 0;
    vec3 normal{0}, point{0};
    Collider* collider = nullptr;
};

// One try at a move: up, across, down.
struct CharacterController::Pass {
    vec3 end{0};
    CollisionFlags flags = CollisionFlags::None;
    bool landed = false;  // the way down ended on walkable ground
    int hitCount = 0;
    Sweep hits[kMaxHits];
    void Note(const Sweep& s) {
        if (hitCount < kMaxHits) hits[hitCount++] = s;
    }
};

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    t.Field<vec3>("center", &CharacterController::_center)
        .Field("radius", &CharacterController::_radius)
        .Field("height", &CharacterController::_height)
        .Field("slopeLimit", &CharacterController::_slopeLimit)
        .Field("stepOffset", &CharacterController::_stepOffset)
        .Field("skinWidth", &CharacterController::_skinWidth);
}

void CharacterController::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

float CharacterController::WorldRadius() const { return std::abs(_radius) * std::max(_scale.x, _scale.z); }

float CharacterController::WorldHalfCylinder() const {
    return std::max(0.0f, std::abs(_height) * _scale.y * 0.5f - WorldRadius());
}

std::unique_ptr<btCollisionShape> CharacterController::MakeShape(vec3 scale, bool) {
    const float r = std::abs(_radius) * std::max(scale.x, scale.z);
    return std::make_unique<btCapsuleShape>(r, 2 * std::max(0.0f, std::abs(_height) * scale.y * 0.5f - r));
}

void CharacterController::AppendShapeTriangles(std::vector<vec3>& out) const {
    AppendCapsule(out, WorldCenter(), Identity(), 1, WorldRadius(), WorldHalfCylinder());
}

bool CharacterController::Walkable(vec3 normal) const {
    return normal.y >= std::cos(glm::radians(_slopeLimit)) - 1e-4f;
}

CharacterController::Sweep CharacterController::Cast(vec3 from, vec3 motion) const {
    Sweep s;
    const float length = glm::length(motion);
    s.travel = length;
    if (length < kMinMove) return s;
    const vec3 dir = motion / length;
    const float skin = std::max(0.0f, _skinWidth);

    // The nearest solid that the capsule runs into, on a layer that collides with its own.
    struct Nearest final : btCollisionWorld::ConvexResultCallback {
        Nearest(const CharacterController& self, vec3 dir) : self(self), dir(ToBt(dir)) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const PhysicsWorld::ObjectInfo info = PhysicsWorld::Inspect(o);
            return o != self._object.get() && info.owner && info.owner != &self.gameObject() && !info.trigger &&
                   !info.empty && self._world->LayersCollide(self.gameObject().GetLayer(), info.owner->GetLayer());
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const btVector3 n = normalInWorldSpace
                                    ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (n.dot(dir) > -1e-4f) return m_closestHitFraction;  // grazing, or moving away
            Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject,
                                                   r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
            if (!c) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            point = r.m_hitPointLocal;
            collider = c;
            return r.m_hitFraction;
        }
        const CharacterController& self;
        btVector3 dir, normal, point;
        Collider* collider = nullptr;
    } nearest(*this, dir);

    // Cast a skin further than the motion: what lies within the skin of the end is touched too.
    const float cast = length + skin;
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(from + dir * cast));
    _world->_dynamics->convexSweepTest(static_cast<const btConvexShape*>(_shape.get()), a, b, nearest);
    if (!nearest.collider) return s;
    s.hit = true;
    s.travel = glm::clamp(nearest.m_closestHitFraction * cast - skin, 0.0f, length);
    s.normal = glm::normalize(ToGlm(nearest.normal));
    s.point = ToGlm(nearest.point);
    s.collider = nearest.collider;
    return s;
}

void CharacterController::Depenetrate(vec3& position) const {
    btCollisionObject& self = *_object;
    struct Deepest final : btCollisionWorld::ContactResultCallback {
        explicit Deepest(const CharacterController& c) : controller(c) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const PhysicsWorld::ObjectInfo info =
                PhysicsWorld::Inspect(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return info.owner && info.owner != &controller.gameObject() && !info.trigger && !info.empty &&
                   controller._world->LayersCollide(controller.gameObject().GetLayer(), info.owner->GetLayer());
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() < depth) {
                depth = cp.getDistance();
                push = w0->getCollisionObject() == controller._object.get() ? cp.m_normalWorldOnB
                                                                            : -cp.m_normalWorldOnB;
            }
            return 0;
        }
        const CharacterController& controller;
        float depth = -1e-4f;  // only a real overlap counts
        btVector3 push{0, 0, 0};
    };
    for (int i = 0; i < kSlides; ++i) {
        self.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
        Deepest deepest(*this);
        _world->_dynamics->contactTest(&self, deepest);
        if (deepest.depth >= -1e-4f) return;
        position += ToGlm(deepest.push) * -deepest.depth;
    }
}

CharacterController::Pass CharacterController::Try(vec3 p, vec3 d, float step) const {
    Pass pass;
    // Up: the rise of the move, and the step.
    const float rise = std::max(d.y, 0.0f);
    float stepped = 0;
    if (rise + step > 0) {
        const Sweep s = Cast(p, vec3(0, rise + step, 0));
        p.y += s.travel;
        stepped = glm::clamp(s.travel - rise, 0.0f, step);
        if (s.hit) {
            pass.Note(s);
            if (rise > 0) pass.flags = pass.flags | CollisionFlags::Above;
        }
    }
    // Across: slide along walls, climb walkable slopes.
    vec3 across(d.x, 0, d.z);
    for (int i = 0; i < kSlides && glm::length(across) > kMinMove; ++i) {
        const float length = glm::length(across);
        const vec3 dir = across / length;
        const Sweep s = Cast(p, across);
        p += dir * s.travel;
        if (!s.hit) break;
        pass.Note(s);
        vec3 n = s.normal;
        if (!Walkable(n)) {  // a wall, or a slope too steep: slide along its upright face
            pass.flags = pass.flags | CollisionFlags::Sides;
            n.y = 0;
            if (glm::length(n) < 1e-4f) break;
            n = glm::normalize(n);
        }
        const vec3 rest = dir * (length - s.travel);
        across = rest - n * glm::dot(rest, n);
    }
    // Down: the fall of the move, and the step back down.
    vec3 down(0, -(std::max(-d.y, 0.0f) + stepped), 0);
    for (int i = 0; i < kSlides && glm::length(down) > kMinMove; ++i) {
        const float length = glm::length(down);
        const vec3 dir = down / length;
        const Sweep s = Cast(p, down);
        p += dir * s.travel;
        if (!s.hit) break;
        pass.Note(s);
        if (Walkable(s.normal)) {
            pass.flags = pass.flags | CollisionFlags::Below;
            pass.landed = true;
            break;
        }
        pass.flags = pass.flags | CollisionFlags::Sides;  // too steep to stand on
        if (step > 0) break;                               // and no step to stand on either
        const vec3 rest = dir * (length - s.travel);
        down = rest - s.normal * glm::dot(rest, s.normal);  // slide down it
    }
    pass.end = p;
    return pass;
}

CollisionFlags CharacterController::Move(vec3 displacement) {
    if (_world) _world->SyncCollider(*this);  // a transform set since the last move is a teleport
    if (!_world || !_object) {
        if (!_warnedOutside)
            engine().log().Warning(Describe() + ": Move while it is not in the physics world does nothing");
        _warnedOutside = true;
        return CollisionFlags::None;
    }
    const vec3 start = WorldCenter();
    vec3 position = start;
    Depenetrate(position);
    Pass pass = Try(position, displacement, 0);
    if (HasFlag(pass.flags, CollisionFlags::Sides) && IsGrounded() && _stepOffset > 0 &&
        (displacement.x != 0 || displacement.z != 0)) {
        // Blocked while walking: try again over a step, and keep that if it gets further on walkable ground.
        const Pass stepped = Try(position, displacement, _stepOffset);
        auto across = [&](const Pass& p) { return glm::length(vec2(p.end.x - position.x, p.end.z - position.z)); };
        if (stepped.landed && across(stepped) > across(pass) + kMinMove) pass = stepped;
    }

    const vec3 moved = pass.end - start;
    Transform& t = transform();
    t.SetPosition(t.Position() + moved);
    _position = t.Position();
    _rotation = t.Rotation();
    _world->PlaceObject(*this);
    const float dt = engine().time().DeltaTime();
    _velocity = dt > 0 ? moved / dt : vec3(0);
    _flags = pass.flags;
    _moved = true;
    for (int i = 0; i < pass.hitCount; ++i)
        _world->RecordHit(*this, *pass.hits[i].collider, pass.hits[i].point, pass.hits[i].normal);
    return _flags;
}

}  // namespace ovelka

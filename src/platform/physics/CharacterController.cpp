#include "CharacterController.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "BulletMath.h"
#include "CapsuleSweep.h"
#include "PhysicsWorld.h"
#include "ShapeTriangles.h"

namespace ovelka {

using namespace physics;

namespace {
constexpr int kSlides = 4;         // sweeps per direction of a move, each sliding on from the last hit
constexpr float kMinMove = 1e-5f;  // shorter motions are not swept
constexpr float kMaxSweep = 4;     // the longest piece of a motion swept at once
constexpr int kMaxPieces = 64;     // the most sweeps one cast makes
constexpr float kMaxMove = 256;    // the longest move, units: kMaxPieces pieces of kMaxSweep
}  // namespace

// One convex sweep: how far the capsule may travel, and what stopped it.
struct CharacterController::Sweep {
    bool hit = false;
    float travel = 0;      // along the motion, keeping the skin
    float distance = 0;    // along the motion to the touch
    float standoff = 0;    // along the motion, the skin measured along the normal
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
        .Field("radius", &CharacterController::_radius, {0, kMaxSize, "m"})
        .Field("height", &CharacterController::_height, {0, kMaxSize, "m"})
        .Field("slopeLimit", &CharacterController::_slopeLimit, {0, 90, "deg"})
        .Field("stepOffset", &CharacterController::_stepOffset, {0, kMaxSize, "m"})
        .Field("skinWidth", &CharacterController::_skinWidth, {0, 1, "m"});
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

Capsule CharacterController::Segment(vec3 center) const {
    const vec3 up(0, WorldHalfCylinder(), 0);
    return {center - up, center + up, WorldRadius()};
}

void CharacterController::Bounds(vec3 from, vec3 to, btVector3& min, btVector3& max) const {
    const float r = WorldRadius();
    const vec3 extent(r, WorldHalfCylinder() + r, r);
    min = ToBt(glm::min(from, to) - extent);
    max = ToBt(glm::max(from, to) + extent);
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
        // Sweeps this piece (a to b, bounds min..max) against the object, the move's candidate k (-1: not one), if
        // it may meet it. A triangle mesh takes the exact sweep of its triangles near the move, or of those its
        // tree finds along the way; every other shape, Bullet's cast.
        void Sweep(btCollisionObject* o, int k) {
            if (!needsCollision(o->getBroadphaseHandle())) return;
            if (!IsTriangleMesh(*o)) {
                btCollisionWorld::objectQuerySingle(shape, a, b, o, o->getCollisionShape(), o->getWorldTransform(),
                                                    *this, 0);  // no penetration allowed, as the world's
                return;
            }
            const vec3 from = ToGlm(a.getOrigin()), motion = ToGlm(b.getOrigin()) - from;
            const Capsule capsule = self.Segment(from);
            SweepHit hit{.fraction = float(m_closestHitFraction)};
            bool found = false;
            if (k < 0) {
                found = SweepMesh(capsule, motion, *o, hit);
            } else {
                const vec3 low = ToGlm(min), high = ToGlm(max);
                for (int t = self._firstTriangle[k]; t < self._firstTriangle[k + 1]; ++t) {
                    const WorldTriangle& w = self._triangles[size_t(t)];
                    if (w.Overlaps(low, high)) found = SweepTriangle(capsule, motion, w.corners, hit) || found;
                }
            }
            Collider* c = found ? PhysicsWorld::ColliderOf(o, 0) : nullptr;
            if (!c) return;
            m_closestHitFraction = hit.fraction;
            normal = ToBt(hit.normal);
            point = ToBt(hit.point);
            collider = c;
        }
        const CharacterController& self;
        btVector3 dir, normal, point;
        Collider* collider = nullptr;
        // The piece being swept.
        const btConvexShape* shape = nullptr;
        btTransform a, b;
        btVector3 min, max;
    } nearest(*this, dir);
    nearest.shape = static_cast<const btConvexShape*>(_shape.get());

    // Cast a skin further than the motion: what lies within the skin of the end is touched too. A long motion is
    // cast in equal pieces of at most kMaxSweep, which keeps each sweep precise, and never more than kMaxPieces of
    // them (longer pieces then), so the loop ends whatever the length.
    const int pieces = int(std::min(std::ceil(length / kMaxSweep), float(kMaxPieces)));
    const float piece = length / float(pieces);
    const float cast = piece + skin;
    for (int i = 0; i < pieces; ++i) {
        const float done = piece * float(i);
        nearest.a = btTransform(btQuaternion::getIdentity(), ToBt(from + dir * done));
        nearest.b = btTransform(btQuaternion::getIdentity(), ToBt(from + dir * (done + cast)));
        Bounds(ToGlm(nearest.a.getOrigin()), ToGlm(nearest.b.getOrigin()), nearest.min, nearest.max);
        if (_candidateCount < 0) {
            // Everything in the world whose bounds the sweep's bounds touch.
            struct Each final : btBroadphaseAabbCallback {
                explicit Each(Nearest& n) : nearest(n) {}
                bool process(const btBroadphaseProxy* proxy) override {
                    nearest.Sweep(static_cast<btCollisionObject*>(proxy->m_clientObject), -1);
                    return true;
                }
                Nearest& nearest;
            } each(nearest);
            _world->_broadphase->aabbTest(nearest.min, nearest.max, each);
        } else {
            // The move's candidates whose bounds this sweep's bounds touch.
            for (int k = 0; k < _candidateCount; ++k) {
                auto* o = const_cast<btCollisionObject*>(_candidates[k]);
                const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
                if (proxy && TestAabbAgainstAabb2(nearest.min, nearest.max, proxy->m_aabbMin, proxy->m_aabbMax))
                    nearest.Sweep(o, k);
            }
        }
        if (nearest.collider) {
            s.hit = true;
            s.normal = glm::normalize(ToGlm(nearest.normal));
            // Stop a skin short of the surface, along its normal: a grazing approach keeps its gap too.
            s.distance = done + nearest.m_closestHitFraction * cast;
            s.standoff = skin / std::max(-glm::dot(dir, s.normal), 0.2f);
            s.travel = glm::clamp(s.distance - s.standoff, 0.0f, length);
            s.point = ToGlm(nearest.point);
            s.collider = nearest.collider;
            return s;
        }
    }
    return s;
}

void CharacterController::GatherCandidates(vec3 start, vec3 displacement) {
    // The capsule's bounds, grown by the move's length every way (a slide turns it), the step, and the skin that
    // the sweeps reach further and the depenetration may push.
    const float r = WorldRadius(), half = WorldHalfCylinder() + r;
    const float grow = glm::length(displacement) + std::max(0.0f, _stepOffset) + 3 * std::max(0.0f, _skinWidth) + 0.1f;
    const vec3 extent = vec3(r, half, r) + grow;
    struct Gather final : btBroadphaseAabbCallback {
        explicit Gather(CharacterController& c) : c(c) {}
        bool process(const btBroadphaseProxy* proxy) override {
            if (c._candidateCount < 0) return false;
            if (c._candidateCount == kMaxCandidates) {
                c._candidateCount = -1;
                return false;
            }
            c._candidates[c._candidateCount++] = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return true;
        }
        CharacterController& c;
    } gather(*this);
    _candidateCount = 0;
    _world->_broadphase->aabbTest(ToBt(start - extent), ToBt(start + extent), gather);
    // The triangles of the meshes among them, in the same bounds; room for them is made once, at the first mesh.
    _triangles.clear();
    for (int k = 0; k < std::max(_candidateCount, 0); ++k) {
        _firstTriangle[k] = int(_triangles.size());
        if (!IsTriangleMesh(*_candidates[k])) continue;
        if (_triangles.capacity() == 0) _triangles.reserve(kTypicalTriangles);
        GatherTriangles(*_candidates[k], start - extent, start + extent, _triangles);
    }
    _firstTriangle[std::max(_candidateCount, 0)] = int(_triangles.size());
}

bool CharacterController::StandsOn(const Sweep& s, vec3 center, float reach) const {
    // The capsule's round bottom meets an edge at a slant; what counts is the face beyond the edge, if it is low
    // enough to step on.
    if (s.point.y > reach) return false;
    vec3 out(s.point.x - center.x, 0, s.point.z - center.z);
    const float l = glm::length(out);
    out = l > 1e-6f ? out / l : vec3(0);
    const btVector3 from = ToBt(s.point + out * 0.02f + vec3(0, 0.05f, 0));
    const btVector3 to = from - btVector3(0, 0.1f, 0);
    struct Below final : btCollisionWorld::ClosestRayResultCallback {
        Below(const btVector3& a, const btVector3& b, const Collider* c) : ClosestRayResultCallback(a, b), collider(c) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return PhysicsWorld::ColliderOf(o, 0) == collider || o->getUserPointer() == collider->AttachedRigidbody();
        }
        const Collider* collider;
    } below(from, to, s.collider);
    _world->_dynamics->rayTest(from, to, below);
    return below.hasHit() && Walkable(glm::normalize(ToGlm(below.m_hitNormalWorld)));
}

void CharacterController::Depenetrate(vec3& position) const {
    // Sweeps that start touching may miss what they touch: restore at least half the skin first.
    const float gap = 0.5f * std::max(0.0f, _skinWidth);
    btCollisionObject& self = *_object;
    struct Deepest final : btCollisionWorld::ContactResultCallback {
        Deepest(const CharacterController& c, float gap) : controller(c), depth(gap) {
            m_closestDistanceThreshold = gap;
        }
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
        float depth;  // the smallest distance seen, below the gap
        btVector3 push{0, 0, 0};
    };
    for (int i = 0; i < kSlides; ++i) {
        self.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
        Deepest deepest(*this, gap);
        if (_candidateCount < 0) {
            _world->_dynamics->contactTest(&self, deepest);
        } else {
            btVector3 min, max;  // as the world's contact test bounds it
            Bounds(position, position, min, max);
            const Capsule capsule = Segment(position);
            for (int k = 0; k < _candidateCount; ++k) {
                auto* o = const_cast<btCollisionObject*>(_candidates[k]);
                const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
                if (o == &self || !proxy || !TestAabbAgainstAabb2(min, max, proxy->m_aabbMin, proxy->m_aabbMax) ||
                    !deepest.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
                    continue;
                if (!IsTriangleMesh(*o)) {
                    _world->_dynamics->contactPairTest(&self, o, deepest);
                    continue;
                }
                // A mesh's triangles near the move, within the gap.
                const vec3 low = ToGlm(min) - gap, high = ToGlm(max) + gap;
                for (int t = _firstTriangle[k]; t < _firstTriangle[k + 1]; ++t) {
                    const WorldTriangle& w = _triangles[size_t(t)];
                    vec3 away;
                    if (!w.Overlaps(low, high)) continue;
                    if (const float d = Separation(capsule, w.corners, away); d < deepest.depth) {
                        deepest.depth = d;
                        deepest.push = ToBt(away);
                    }
                }
            }
        }
        if (deepest.depth >= gap - 1e-5f) return;
        position += ToGlm(deepest.push) * (gap - deepest.depth);
    }
}

CharacterController::Pass CharacterController::Try(vec3 p, vec3 d, float step) const {
    Pass pass;
    // The highest edge it may stand on: a step above its foot, and a skin.
    const float reach = p.y - WorldHalfCylinder() - WorldRadius() + step + std::max(0.0f, _skinWidth);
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
    // Across: slide along walls, climb walkable slopes. Over a step it reaches a skin further, to stand on it.
    vec3 across(d.x, 0, d.z);
    if (step > 0 && glm::length(across) > kMinMove) across += glm::normalize(across) * std::max(0.0f, _skinWidth);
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
        if (!s.hit) {
            p += dir * s.travel;
            break;
        }
        pass.Note(s);
        if (Walkable(s.normal) || StandsOn(s, p, reach)) {
            p += dir * std::max(s.distance - s.standoff, -_skinWidth);  // a skin above the ground, also if closer
            pass.flags = pass.flags | CollisionFlags::Below;
            pass.landed = true;
            break;
        }
        p += dir * s.travel;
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
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) || !std::isfinite(displacement.z)) {
        if (!_warnedNotFinite)
            engine().log().Warning(Describe() + ": Move by a displacement that is not finite does nothing");
        _warnedNotFinite = true;
        return CollisionFlags::None;
    }
    // A move sweeps at most kMaxMove: a longer one (a body flung by code) is shortened to it, which keeps the sweep
    // precise; the largest component first, so that the length fits a float.
    const vec3 size = glm::abs(displacement);
    if (const float big = std::max({size.x, size.y, size.z}); big > kMaxMove) displacement *= kMaxMove / big;
    if (const float length = glm::length(displacement); length > kMaxMove) displacement *= kMaxMove / length;
    const bool straightDown = displacement.x == 0 && displacement.z == 0 && displacement.y <= 0;
    if (straightDown && _resting) {
        _velocity = vec3(0);
        _moved = true;
        for (int i = 0; i < _restTouchCount; ++i)
            _world->RecordHit(*this, *_restTouches[i].collider, _restTouches[i].point, _restTouches[i].normal);
        return _flags;
    }
    const vec3 start = WorldCenter();
    vec3 position = start;
    GatherCandidates(start, displacement);
    Depenetrate(position);
    Pass pass = Try(position, displacement, 0);
    if (HasFlag(pass.flags, CollisionFlags::Sides) && IsGrounded() && _stepOffset > 0 &&
        (displacement.x != 0 || displacement.z != 0)) {
        // Blocked while walking: try again over a step, and keep that if it gets further on walkable ground.
        const Pass stepped = Try(position, displacement, _stepOffset);
        auto across = [&](const Pass& p) { return glm::length(vec2(p.end.x - position.x, p.end.z - position.z)); };
        if (stepped.landed && stepped.end.y > position.y + kMinMove && across(stepped) > across(pass) + kMinMove)
            pass = stepped;
    }

    _candidateCount = -1;  // they may come and go before the next move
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
    _resting = false;
    if (straightDown && pass.landed && glm::length(moved) < kMinMove) _world->Rest(*this);
    _restTouchCount = pass.hitCount;
    for (int i = 0; i < pass.hitCount; ++i)
        _restTouches[i] = {pass.hits[i].collider, pass.hits[i].point, pass.hits[i].normal};
    return _flags;
}

}  // namespace ovelka

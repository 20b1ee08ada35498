// Queries.cpp: ray casts against the world, filtered by layer mask and trigger policy.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "BulletMath.h"
#include "Collider.h"
#include "PhysicsWorld.h"

namespace ovelka {

using namespace physics;

namespace {

// A ray in Bullet's terms, or false when it is not one.
bool MakeRay(vec3 origin, vec3 direction, float maxDistance, btVector3& from, btVector3& to, float& length) {
    const float d = glm::length(direction);
    // Written as !(d > ...) so that a NaN length fails like a zero one. The sum of the origin's
    // components is not finite if one of them is NaN or infinite, so one test covers x, y and z.
    if (!(d > 1e-12f) || !std::isfinite(d) || !std::isfinite(origin.x + origin.y + origin.z) || !(maxDistance > 0))
        return false;
    // An infinite maxDistance ends up as MaxRayDistance. Both casts turn Bullet's hit fraction
    // into a distance by multiplying it with this length.
    length = std::min(maxDistance, PhysicsWorld::MaxRayDistance);
    from = ToBt(origin);
    // Dividing by d makes the direction's magnitude irrelevant: (0, 0, 2) with length 5 ends 5
    // units along z, not 10.
    to = ToBt(origin + direction / d * length);
    return true;
}

// The layer mask and trigger policy of one query.
struct RayFilter {
    LayerMask mask;
    bool triggers;
    bool Accepts(const GameObject& owner, bool trigger) const {
        // The mask has one bit per layer: mask 5 accepts layers 0 and 2, mask 0 accepts none.
        return ((mask >> owner.GetLayer()) & 1u) && (triggers || !trigger);
    }
};

RayFilter MakeFilter(LayerMask mask, QueryTriggerInteraction triggers, bool globalDefault) {
    return {mask, triggers == QueryTriggerInteraction::UseGlobal ? globalDefault
                                                                 : triggers == QueryTriggerInteraction::Collide};
}

}  // namespace

// The filter and hit reading both ray casts share.
struct PhysicsWorld::FilteredRay : btCollisionWorld::RayResultCallback {
    explicit FilteredRay(RayFilter f) : filter(f) {}
    // Bullet asks this before the exact test, so a rejected object neither blocks nor shortens the
    // ray. The override replaces Bullet's own test of filter group and mask.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectInfo info = Inspect(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return info.owner && !info.empty && filter.Accepts(*info.owner, info.trigger);
    }
    static Collider* HitCollider(const btCollisionWorld::LocalRayResult& r) {
        // For a compound, Bullet passes the child's index in m_triangleIndex; a plain convex shape
        // comes without shape info and counts as part 0.
        return ColliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
    }
    static btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
        return normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    }
    RayFilter filter;
};

// On an invalid ray or a miss, hit keeps what the caller had in it.
bool PhysicsWorld::Raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) const {
    btVector3 from, to;
    float length;
    if (!MakeRay(origin, direction, maxDistance, from, to, length)) return false;

    struct Closest final : FilteredRay {
        using FilteredRay::FilteredRay;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Collider* c = HitCollider(r);
            // Returning the old fraction lets the ray go on past an object for which no collider
            // is found.
            if (!c) return m_closestHitFraction;
            // Lowering the fraction shortens the ray, so Bullet reports no farther hits from here
            // on and the last one stored is the closest. Without this line a later, farther hit
            // would overwrite it.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            collider = c;
            normal = WorldNormal(r, normalInWorldSpace);
            return r.m_hitFraction;
        }
        Collider* collider = nullptr;
        btVector3 normal;
    } closest(MakeFilter(mask, triggers, _queriesHitTriggers));

    _dynamics->rayTest(from, to, closest);
    if (!closest.collider) return false;
    // A fraction of 0.25 on a length of 40 is a distance of 10.
    hit.distance = closest.m_closestHitFraction * length;
    hit.point = ToGlm(from.lerp(to, closest.m_closestHitFraction));
    hit.normal = glm::normalize(ToGlm(closest.normal));
    hit.collider = closest.collider;
    return true;
}

size_t PhysicsWorld::RaycastAll(vec3 origin, vec3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                                LayerMask mask, QueryTriggerInteraction triggers) const {
    // Cleared before the ray is checked, so an invalid ray leaves no hits of an earlier query
    // behind.
    hits.clear();
    btVector3 from, to;
    float length;
    if (!MakeRay(origin, direction, maxDistance, from, to, length)) return 0;

    struct All final : FilteredRay {
        All(RayFilter f, std::vector<RaycastHit>& out, btVector3 from, btVector3 to, float length)
            : FilteredRay(f), out(out), from(from), to(to), length(length) {}
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Collider* c = HitCollider(r);
            if (!c) return m_closestHitFraction;
            m_collisionObject = r.m_collisionObject;
            const btVector3 n = WorldNormal(r, normalInWorldSpace);
            RaycastHit hit{ToGlm(from.lerp(to, r.m_hitFraction)), glm::normalize(ToGlm(n)), r.m_hitFraction * length, c};
            // One hit per collider: a mesh reports each triangle the ray crosses.
            auto same = std::find_if(out.begin(), out.end(), [c](const RaycastHit& h) { return h.collider == c; });
            // Hits do not arrive in order of distance, so a repeated collider keeps its nearest
            // one: a mesh crossed at 7 and then at 3 ends as one entry at 3.
            if (same == out.end()) {
                out.push_back(hit);
            } else if (hit.distance < same->distance) {
                *same = hit;
            }
            return m_closestHitFraction;  // 1: go on
        }
        std::vector<RaycastHit>& out;
        btVector3 from, to;
        float length;
    } all(MakeFilter(mask, triggers, _queriesHitTriggers), hits, from, to, length);

    _dynamics->rayTest(from, to, all);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal distances fall back to the collider's id index, because std::sort may otherwise
        // leave ties in an order that depends on how Bullet visited the objects.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->Id().index < b.collider->Id().index;
    });
    return hits.size();
}

}  // namespace ovelka

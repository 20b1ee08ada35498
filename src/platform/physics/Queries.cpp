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
    if (!(d > 1e-12f) || !std::isfinite(d) || !std::isfinite(origin.x + origin.y + origin.z) || !(maxDistance > 0))
        return false;
    length = std::min(maxDistance, PhysicsWorld::MaxRayDistance);
    from = ToBt(origin);
    to = ToBt(origin + direction / d * length);
    return true;
}

// The layer mask and trigger policy of one query.
struct RayFilter {
    LayerMask mask;
    bool triggers;
    bool Accepts(const GameObject& owner, bool trigger) const {
        return ((mask >> owner.GetLayer()) & 1u) && (triggers || !trigger);
    }
};

}  // namespace

bool PhysicsWorld::Raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) const {
    btVector3 from, to;
    float length;
    if (!MakeRay(origin, direction, maxDistance, from, to, length)) return false;
    const RayFilter filter{mask, triggers == QueryTriggerInteraction::UseGlobal
                                     ? _queriesHitTriggers
                                     : triggers == QueryTriggerInteraction::Collide};

    struct Closest final : btCollisionWorld::RayResultCallback {
        explicit Closest(RayFilter f) : filter(f) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ObjectInfo info = Inspect(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return info.owner && !info.empty && filter.Accepts(*info.owner, info.trigger);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Collider* c = ColliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
            if (!c) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            collider = c;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
        RayFilter filter;
        Collider* collider = nullptr;
        btVector3 normal;
    } closest(filter);

    _dynamics->rayTest(from, to, closest);
    if (!closest.collider) return false;
    hit.distance = closest.m_closestHitFraction * length;
    hit.point = ToGlm(from.lerp(to, closest.m_closestHitFraction));
    hit.normal = glm::normalize(ToGlm(closest.normal));
    hit.collider = closest.collider;
    return true;
}

size_t PhysicsWorld::RaycastAll(vec3 origin, vec3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                                LayerMask mask, QueryTriggerInteraction triggers) const {
    hits.clear();
    btVector3 from, to;
    float length;
    if (!MakeRay(origin, direction, maxDistance, from, to, length)) return 0;
    const RayFilter filter{mask, triggers == QueryTriggerInteraction::UseGlobal
                                     ? _queriesHitTriggers
                                     : triggers == QueryTriggerInteraction::Collide};

    struct All final : btCollisionWorld::RayResultCallback {
        All(RayFilter f, std::vector<RaycastHit>& out, btVector3 from, btVector3 to, float length)
            : filter(f), out(out), from(from), to(to), length(length) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const ObjectInfo info = Inspect(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return info.owner && !info.empty && filter.Accepts(*info.owner, info.trigger);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Collider* c = ColliderOf(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0);
            if (!c) return m_closestHitFraction;
            m_collisionObject = r.m_collisionObject;
            const btVector3 n = normalInWorldSpace
                                    ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHit hit{ToGlm(from.lerp(to, r.m_hitFraction)), glm::normalize(ToGlm(n)), r.m_hitFraction * length, c};
            // One hit per collider: a mesh reports each triangle the ray crosses.
            auto same = std::find_if(out.begin(), out.end(), [c](const RaycastHit& h) { return h.collider == c; });
            if (same == out.end()) {
                out.push_back(hit);
            } else if (hit.distance < same->distance) {
                *same = hit;
            }
            return m_closestHitFraction;  // 1: go on
        }
        RayFilter filter;
        std::vector<RaycastHit>& out;
        btVector3 from, to;
        float length;
    } all(filter, hits, from, to, length);

    _dynamics->rayTest(from, to, all);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->Id().index < b.collider->Id().index;
    });
    return hits.size();
}

}  // namespace ovelka

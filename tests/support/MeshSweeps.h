// MeshSweeps.h: an upright capsule swept against a few triangles placed as one static mesh, by the engine's own
// capsule sweep and by Bullet's convex cast, so that the two can be compared (tests and scripts/sweep-compare).
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleSweep.h"

namespace ovelka::test {

// Triangles given in world space, held by Bullet as a mesh in the space of pose.
struct PlacedMesh {
    PlacedMesh(const std::vector<vec3>& world, const btTransform& pose) {
        const btTransform toLocal = pose.inverse();
        for (size_t i = 0; i + 2 < world.size(); i += 3)
            triangles.addTriangle(toLocal * physics::ToBt(world[i]), toLocal * physics::ToBt(world[i + 1]),
                                  toLocal * physics::ToBt(world[i + 2]), true);
        shape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
        object.setCollisionShape(shape.get());
        object.setWorldTransform(pose);
    }
    btTriangleMesh triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btCollisionObject object;
};

// An upright capsule: its centre, radius and the half height of its cylinder.
struct Upright {
    vec3 center{0};
    float radius = 0.35f, halfCylinder = 0.55f;
    physics::Capsule Segment() const {
        return {center - vec3(0, halfCylinder, 0), center + vec3(0, halfCylinder, 0), radius};
    }
};

struct SweepResult {
    bool hit = false;
    float fraction = 1;
    vec3 normal{0}, point{0};
};

inline SweepResult OwnSweep(const Upright& c, vec3 motion, const PlacedMesh& mesh) {
    physics::SweepHit hit;
    if (!physics::SweepMesh(c.Segment(), motion, mesh.object, hit)) return {};
    return {true, hit.fraction, hit.normal, hit.point};
}

// Bullet's cast, with the touches that only graze (the normal square to the motion) left out as the engine does.
inline SweepResult BulletSweep(const Upright& c, vec3 motion, const PlacedMesh& mesh) {
    struct Pressing final : btCollisionWorld::ClosestConvexResultCallback {
        explicit Pressing(const btVector3& dir) : ClosestConvexResultCallback({0, 0, 0}, {0, 0, 0}), dir(dir) {}
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
            if (r.m_hitNormalLocal.dot(dir) > -1e-4f) return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(r, inWorld);
        }
        btVector3 dir;
    } nearest(physics::ToBt(glm::normalize(motion)));
    btCapsuleShape capsule(c.radius, 2 * c.halfCylinder);
    const btTransform from(btQuaternion::getIdentity(), physics::ToBt(c.center));
    const btTransform to(btQuaternion::getIdentity(), physics::ToBt(c.center + motion));
    btCollisionWorld::objectQuerySingle(&capsule, from, to, const_cast<btCollisionObject*>(&mesh.object),
                                        mesh.shape.get(), mesh.object.getWorldTransform(), nearest, 0);
    if (!nearest.hasHit()) return {};
    return {true, nearest.m_closestHitFraction, glm::normalize(physics::ToGlm(nearest.m_hitNormalWorld)),
            physics::ToGlm(nearest.m_hitPointWorld)};
}

}  // namespace ovelka::test

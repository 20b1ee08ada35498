/*
 * Builds a Bullet sphere and a matching triangle sphere from one radius. Both take its absolute
 * value times the largest scale component, so they have to be changed together to stay the same
 * size.
 */
#include "SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "ShapeTriangles.h"
#include "platform/core/Engine.h"

namespace ovelka {

using namespace physics;

namespace {
float LargestOf(vec3 v) { return std::max({v.x, v.y, v.z}); }
}  // namespace

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &SphereCollider::_radius);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(vec3 scale, bool) {
    if (_radius < 0) engine().log().Warning(Describe() + ": the radius is negative; its size is used");
    // Radius -0.5 at scale (1, 3, 2) gives a sphere of radius 1.5.
    return std::make_unique<btSphereShape>(std::abs(_radius) * LargestOf(scale));
}

void SphereCollider::AppendShapeTriangles(std::vector<vec3>& out) const {
    AppendCapsule(out, WorldCenter(), transform().Rotation(), 1, std::abs(_radius) * LargestOf(WorldScale()), 0);
}

}  // namespace ovelka

/*
 * Turns radius, height and axis into a scaled radius and half cylinder length. The Bullet shape
 * and the triangle output both take their sizes from Dimensions, so the two match for the same
 * scale.
 */
#include "CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include "ShapeTriangles.h"
#include "platform/core/Engine.h"

namespace ovelka {

using namespace physics;

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::Dimensions(vec3 scale, float& radius, float& halfCylinder) const {
    // The direction's value doubles as a vector index, so the enum's order matters. With radius
    // 0.5, height 2, direction Y and scale (1, 2, 3), radius is 0.5 * 3 = 1.5 and halfCylinder 2 *
    // 2 * 0.5 - 1.5 = 0.5. A height shorter than both caps gives 0, a sphere.
    const int a = int(_direction);
    radius = std::abs(_radius) * std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    halfCylinder = std::max(0.0f, std::abs(_height) * scale[a] * 0.5f - radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(vec3 scale, bool) {
    if (_radius < 0 || _height < 0)
        engine().log().Warning(Describe() + ": a negative radius or height; their sizes are used");
    float r, h;
    Dimensions(scale, r, h);
    // Bullet's capsule height leaves out the caps, hence 2 * h. The plain btCapsuleShape lies
    // along Y.
    switch (_direction) {
        case CapsuleDirection::X: return std::make_unique<btCapsuleShapeX>(r, 2 * h);
        case CapsuleDirection::Z: return std::make_unique<btCapsuleShapeZ>(r, 2 * h);
        default: return std::make_unique<btCapsuleShape>(r, 2 * h);
    }
}

void CapsuleCollider::AppendShapeTriangles(std::vector<vec3>& out) const {
    float r, h;
    Dimensions(WorldScale(), r, h);
    AppendCapsule(out, WorldCenter(), transform().Rotation(), int(_direction), r, h);
}

}  // namespace ovelka

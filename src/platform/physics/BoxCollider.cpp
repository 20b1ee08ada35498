/*
 * Turns the edge lengths into half extents, for the Bullet shape and for the triangle output. Both
 * use absolute lengths, so they agree when an edge is negative.
 */
#include "BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "BulletMath.h"
#include "ShapeTriangles.h"
#include "platform/core/Engine.h"

namespace ovelka {

using namespace physics;

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    ReflectCollider(t);
    t.Field("size", &BoxCollider::_size);
}

void BoxCollider::SetSize(vec3 size) {
    _size = size;
    ShapeChanged();
}

vec3 BoxCollider::HalfExtents() const { return glm::abs(_size) * WorldScale() * 0.5f; }

// A box is convex already, so the convex flag is ignored.
std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(vec3 scale, bool) {
    if (glm::any(glm::lessThan(_size, vec3(0))))
        engine().log().Warning(Describe() + ": size has a negative edge; its length is used");
    const vec3 h = glm::abs(_size) * scale * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBt(h));
    // The margin lies inside a box; a thin one needs a thinner margin.
    box->setMargin(std::min(box->getMargin(), 0.2f * std::min({h.x, h.y, h.z})));
    return box;
}

void BoxCollider::AppendShapeTriangles(std::vector<vec3>& out) const {
    AppendBox(out, WorldCenter(), transform().Rotation(), HalfExtents());
}

}  // namespace ovelka

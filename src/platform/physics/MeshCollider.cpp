/*
 * Turns an indexed triangle list into a Bullet shape: a tree over the triangles themselves, or a
 * convex hull when the caller or the collider's own flag asks for one. The same check runs when a
 * mesh is set, when a shape is built and when triangles are exported. The scale is multiplied into
 * the points, so a shape fits only the scale it was built for.
 */
#include "MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <cmath>

#include "BulletMath.h"
#include "platform/core/Engine.h"

namespace ovelka {

using namespace physics;

namespace {

// Bullet's mesh shape keeps a pointer to the triangles, not a copy, so they must outlive it. Bases
// are built in the order listed, which makes this one ready when the shape's constructor reads it.
struct MeshHolder {
    std::unique_ptr<btTriangleMesh> mesh;
};

// A triangle mesh shape that owns its triangles (the holder is built first and destroyed last).
struct OwnedMeshShape final : MeshHolder, btBvhTriangleMeshShape {
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field<bool>("isTrigger", &MeshCollider::_isTrigger)
        .Field("vertices", &MeshCollider::_vertices)
        .Field("triangles", &MeshCollider::_triangles)
        .Field("convex", &MeshCollider::_convex);
}

// Reports the first fault found: 7 indices fail, as 7 % 3 is 1. An empty mesh passes, and so do
// vertices that no triangle uses.
std::string MeshCollider::Check(const std::vector<vec3>& vertices, const std::vector<int>& triangles) {
    if (triangles.size() % 3 != 0)
        return "the triangle list has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z))
            return "vertex " + std::to_string(i) + " is not finite";
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || size_t(triangles[i]) >= vertices.size())
            return "triangle index " + std::to_string(triangles[i]) + " (at " + std::to_string(i) +
                   ") names none of the " + std::to_string(vertices.size()) + " vertices";
    return {};
}

void MeshCollider::SetMesh(std::vector<vec3> vertices, std::vector<int> triangles) {
    if (std::string error = Check(vertices, triangles); !error.empty()) {
        engine().log().Error(Describe() + ": " + error + "; the mesh is unchanged");
        return;
    }
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(vec3 scale, bool convex) {
    // Checked again here because reflected fields can be filled without going through SetMesh.
    if (std::string error = Check(_vertices, _triangles); !error.empty()) {
        engine().log().Error(Describe() + ": " + error + "; it collides with nothing");
        return nullptr;
    }
    if (_triangles.empty()) return nullptr;
    if (convex || _convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Only vertices named by a triangle count, once per mention: a cube of 12 triangles adds
        // 36 points. Passing false puts off the bounds, so the recalculation after the loop is
        // required.
        for (int i : _triangles) hull->addPoint(ToBt(_vertices[size_t(i)] * scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);  // a hull's margin lies outside it
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    // The last argument makes Bullet reuse an equal vertex, so corners shared by triangles are
    // stored once.
    for (size_t i = 0; i < _triangles.size(); i += 3)
        mesh->addTriangle(ToBt(_vertices[size_t(_triangles[i])] * scale),
                          ToBt(_vertices[size_t(_triangles[i + 1])] * scale),
                          ToBt(_vertices[size_t(_triangles[i + 2])] * scale), true);
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

// Gives the original triangles even when the collider is convex; a bad mesh adds nothing and logs
// nothing.
void MeshCollider::AppendShapeTriangles(std::vector<vec3>& out) const {
    if (!Check(_vertices, _triangles).empty()) return;
    const Transform& t = transform();
    const vec3 p = WorldCenter(), s = WorldScale();
    const quat r = t.Rotation();
    for (int i : _triangles) out.push_back(p + r * (_vertices[size_t(i)] * s));
}

}  // namespace ovelka

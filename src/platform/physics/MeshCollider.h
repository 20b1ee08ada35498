// MeshCollider.h: a triangle mesh in its object's own space. Solid for rays and bodies on both faces.
#pragma once

#include <string>

#include "Collider.h"

namespace ovelka {

// A static mesh collider keeps its triangles; as a part of a rigid body, or with convex set, it is their convex
// hull (moving bodies cannot be hollow).
class MeshCollider : public Collider {
public:
    static void Reflect(TypeBuilder<MeshCollider>& t);

    // Vertices in the object's own space and three vertex indices per triangle. A bad mesh logs an error naming the
    // collider and changes nothing.
    void SetMesh(std::vector<vec3> vertices, std::vector<int> triangles);
    const std::vector<vec3>& Vertices() const { return _vertices; }
    const std::vector<int>& Triangles() const { return _triangles; }
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(vec3 scale, bool convex) override;
    void AppendShapeTriangles(std::vector<vec3>& out) const override;

private:
    // "" or what is wrong with the mesh.
    static std::string Check(const std::vector<vec3>& vertices, const std::vector<int>& triangles);
    std::vector<vec3> _vertices;
    std::vector<int> _triangles;
    bool _convex = false;
};

}  // namespace ovelka

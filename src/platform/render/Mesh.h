// Mesh.h: the primitive meshes, built on the CPU once: indexed triangles with normals and texture coordinates.
//
// Sizes at scale 1: Box a unit cube, Plane 1 x 1 in XZ facing +Y, Cylinder and Sphere 1 across (Cylinder 1 high),
// Capsule 1 across and 2 high; all centred on the origin. The outward normal of each triangle (a, b, c) is
// cross(b - a, c - a); with +Z forward and +Y up that is clockwise as the camera sees a front face.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/FieldTraits.h"

namespace ovelka::render {

enum class Primitive { Box, Plane, Cylinder, Sphere, Capsule };
OVELKA_ENUM(Primitive, {Primitive::Box, "Box"}, {Primitive::Plane, "Plane"}, {Primitive::Cylinder, "Cylinder"},
            {Primitive::Sphere, "Sphere"}, {Primitive::Capsule, "Capsule"})
inline constexpr int PrimitiveCount = 5;

struct MeshVertex {
    vec3 position;
    vec3 normal;
    vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    vec3 boundsMin{0}, boundsMax{0};
};

MeshData BuildPrimitive(Primitive primitive);

}  // namespace ovelka::render

/*
 * Checks the vertex and index data that BuildPrimitive returns, without drawing anything. One
 * parameterised test runs for each row of a table of expected bounds and volumes, and goes from
 * index validity through normals and winding to the enclosed volume. A second test pins the
 * plane's normals to +Y.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Mesh.h"

using namespace ovelka;
using namespace ovelka::render;

namespace {

struct PrimitiveCase {
    Primitive primitive;
    vec3 boundsMin, boundsMax;
    float volume;  // enclosed volume; 0 for an open surface
};

// Signed volume by the divergence theorem: positive only if every triangle faces outward.
float SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        // Signed volume of the tetrahedron from the origin to this triangle; what lies outside the
        // mesh cancels between near and far triangles. The sum is kept in double so that rounding
        // does not build up.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return float(v);
}

}  // namespace

class PrimitiveMesh : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMesh, IsWellFormedAndFacesOutward) {
    const PrimitiveCase& c = GetParam();
    const MeshData m = BuildPrimitive(c.primitive);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Asserted before the loops below use the indices to address vertices: a bad one would read
    // past the array.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.boundsMin[k], c.boundsMin[k], 1e-4f) << "axis " << k;
        EXPECT_NEAR(m.boundsMax[k], c.boundsMax[k], 1e-4f) << "axis " << k;
    }
    for (auto& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    // Each triangle's winding agrees with its vertices' normals (cross(b - a, c - a) points outward).
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &d = m.vertices[m.indices[i + 2]];
        const vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        // Without this, a triangle of no area would give a dot product of 0 and be reported as
        // facing inward.
        ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << i / 3;
        EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3 << " faces inward";
    }
    // The plane encloses nothing and is left out. The 3 % is room for flat facets in place of
    // curves: the cylinder's 0.785 may be off by about 0.024. A mesh turned inside out gives a
    // negative sum and fails.
    if (c.volume > 0) {
        EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * 0.03f);
    }
}

// The capsule is a cylinder of radius 0.5 and height 1 with two half spheres: its height is 1 + 2
// * 0.5 = 2, its volume 0.785 + 0.524 = 1.309.
INSTANTIATE_TEST_SUITE_P(
    Render, PrimitiveMesh,
    testing::Values(PrimitiveCase{Primitive::Box, vec3(-0.5f), vec3(0.5f), 1.0f},
                    PrimitiveCase{Primitive::Plane, vec3(-0.5f, 0, -0.5f), vec3(0.5f, 0, 0.5f), 0},
                    PrimitiveCase{Primitive::Cylinder, vec3(-0.5f), vec3(0.5f), 3.14159265f * 0.25f},
                    PrimitiveCase{Primitive::Sphere, vec3(-0.5f), vec3(0.5f), 4.0f / 3 * 3.14159265f * 0.125f},
                    PrimitiveCase{Primitive::Capsule, vec3(-0.5f, -1, -0.5f), vec3(0.5f, 1, 0.5f),
                                  3.14159265f * 0.25f + 4.0f / 3 * 3.14159265f * 0.125f}),
    [](const auto& info) { return std::string(EnumName(info.param.primitive)); });

TEST(PrimitiveMeshes, PlaneFacesUp) {
    const MeshData m = BuildPrimitive(Primitive::Plane);
    for (auto& v : m.vertices) EXPECT_EQ(v.normal, vec3(0, 1, 0));
}

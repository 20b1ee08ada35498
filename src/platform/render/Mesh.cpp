#include "Mesh.h"

#include <cmath>

namespace ovelka::render {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSegments = 24;  // around the Y axis

void Quad(MeshData& m, vec3 center, vec3 u, vec3 v, vec3 normal) {
    const auto base = uint32_t(m.vertices.size());
    for (int i = 0; i < 4; ++i) {
        const float s = (i & 1) ? 1.f : 0.f, t = (i & 2) ? 1.f : 0.f;
        m.vertices.push_back({center + (s - 0.5f) * u + (t - 0.5f) * v, normal, {s, t}});
    }
    // cross(u, v) is the normal: (0, 1, 2) and (1, 3, 2) face outward.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
}

void Box(MeshData& m) {
    struct Face {
        vec3 n, u, v;  // cross(u, v) == n
    };
    static constexpr Face kFaces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (auto& f : kFaces) Quad(m, f.n * 0.5f, f.u, f.v, f.n);
}

// A point of a profile turned about the Y axis: radius, height and the normal in the (radius, height) plane.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Sweeps the profile (bottom to top) once around the Y axis.
void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile) {
    const auto base = uint32_t(m.vertices.size());
    const auto rows = uint32_t(profile.size());
    for (uint32_t k = 0; k < rows; ++k) {
        const ProfilePoint& p = profile[k];
        for (int j = 0; j <= kSegments; ++j) {
            const float a = 2 * kPi * float(j) / kSegments, s = std::sin(a), c = std::cos(a);
            m.vertices.push_back({{p.r * s, p.y, p.r * c},
                                  glm::normalize(vec3(p.nr * s, p.ny, p.nr * c)),
                                  {float(j) / kSegments, float(k) / float(rows - 1)}});
        }
    }
    const uint32_t stride = kSegments + 1;
    for (uint32_t k = 0; k + 1 < rows; ++k)
        for (uint32_t j = 0; j < uint32_t(kSegments); ++j) {
            const uint32_t a = base + k * stride + j, b = a + 1, c = a + stride, d = c + 1;
            if (profile[k].r > 0) m.indices.insert(m.indices.end(), {a, b, c});      // none at a bottom pole
            if (profile[k + 1].r > 0) m.indices.insert(m.indices.end(), {b, d, c});  // none at a top pole
        }
}

// A flat disc at height y facing up (+1) or down (-1).
void Cap(MeshData& m, float y, float facing) {
    const auto center = uint32_t(m.vertices.size());
    const vec3 n(0, facing, 0);
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int j = 0; j <= kSegments; ++j) {
        const float a = 2 * kPi * float(j) / kSegments, s = std::sin(a), c = std::cos(a);
        m.vertices.push_back({{0.5f * s, y, 0.5f * c}, n, {0.5f + 0.5f * s, 0.5f + 0.5f * c}});
    }
    for (uint32_t j = 0; j < uint32_t(kSegments); ++j) {
        const uint32_t a = center + 1 + j, b = a + 1;
        if (facing > 0) m.indices.insert(m.indices.end(), {center, a, b});
        else m.indices.insert(m.indices.end(), {center, b, a});
    }
}

// A half sphere of radius 0.5 around height cy: the lower one from its pole up, or the upper one up to its pole.
void Hemisphere(std::vector<ProfilePoint>& out, float cy, bool upper, int rings) {
    for (int i = 0; i <= rings; ++i) {
        const float t = float(i) / float(rings);
        const float a = upper ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;  // latitude
        const float c = std::cos(a), s = std::sin(a);
        out.push_back({std::abs(c) < 1e-6f ? 0.f : 0.5f * c, cy + 0.5f * s, c, s});
    }
}

}  // namespace

MeshData BuildPrimitive(Primitive primitive) {
    MeshData m;
    switch (primitive) {
        case Primitive::Box: Box(m); break;
        case Primitive::Plane: Quad(m, vec3(0), {1, 0, 0}, {0, 0, -1}, {0, 1, 0}); break;
        case Primitive::Cylinder:
            Revolve(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}});
            Cap(m, 0.5f, 1);
            Cap(m, -0.5f, -1);
            break;
        case Primitive::Sphere: {
            std::vector<ProfilePoint> p;
            Hemisphere(p, 0, false, 8);
            p.pop_back();  // the equator once
            Hemisphere(p, 0, true, 8);
            Revolve(m, p);
            break;
        }
        case Primitive::Capsule: {
            std::vector<ProfilePoint> p;
            Hemisphere(p, -0.5f, false, 6);
            Hemisphere(p, 0.5f, true, 6);
            Revolve(m, p);
            break;
        }
    }
    m.boundsMin = m.boundsMax = m.vertices.front().position;
    for (auto& v : m.vertices) {
        m.boundsMin = glm::min(m.boundsMin, v.position);
        m.boundsMax = glm::max(m.boundsMax, v.position);
    }
    return m;
}

}  // namespace ovelka::render

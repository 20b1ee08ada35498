/*
 * Turns boxes, capsules and spheres into plain triangle lists, three world-space points each,
 * appended after whatever the vector already holds. Points are computed around the shape's own
 * centre, then rotated and moved. Both functions wind their triangles alike: for positive sizes,
 * (b - a) × (c - a) points into the shape, so a change of order in one must be matched in the
 * other.
 */
#include "ShapeTriangles.h"

#include <cmath>

namespace ovelka::physics {

void AppendBox(std::vector<vec3>& out, vec3 center, quat rotation, vec3 h) {
    vec3 p[8];
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z: corner 5 is (+, -, +).
    for (int i = 0; i < 8; ++i)
        p[i] = center + rotation * vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (auto& f : kFaces) {
        out.insert(out.end(), {p[f[0]], p[f[1]], p[f[2]]});
        out.insert(out.end(), {p[f[0]], p[f[2]], p[f[3]]});
    }
}

void AppendCapsule(std::vector<vec3>& out, vec3 center, quat rotation, int axis, float radius, float halfCylinder) {
    constexpr int kSegments = 12;  // around the axis
    constexpr int kBands = 4;      // from a pole to the equator
    // Built along y, then turned onto the axis.
    const quat onto = axis == 0   ? glm::angleAxis(glm::radians(-90.0f), axis::Forward)
                      : axis == 2 ? glm::angleAxis(glm::radians(90.0f), axis::Right)
                                  : Identity();
    const quat turn = rotation * onto;
    std::vector<float> latitudes, offsets;  // per ring, south pole first
    for (int k = 0; k <= kBands; ++k) {
        latitudes.push_back(-90.0f + 90.0f * float(k) / kBands);
        offsets.push_back(-halfCylinder);
    }
    // With a cylinder part the equator appears twice, at both offsets, and the band between is the
    // wall: 10 rings. A sphere skips the second equator, which would add a band of no height: 9
    // rings.
    for (int k = halfCylinder > 0 ? 0 : 1; k <= kBands; ++k) {
        latitudes.push_back(90.0f * float(k) / kBands);
        offsets.push_back(halfCylinder);
    }
    auto at = [&](size_t ring, int segment) {
        const float lat = glm::radians(latitudes[ring]);
        // The modulo closes the seam exactly, as segment 12 reuses the angle of segment 0.
        const float lon = 6.2831853f * float(segment % kSegments) / kSegments;
        const float r = radius * std::cos(lat);
        return center + turn * vec3(r * std::cos(lon), radius * std::sin(lat) + offsets[ring], r * std::sin(lon));
    };
    for (size_t ring = 0; ring + 1 < latitudes.size(); ++ring)
        for (int s = 0; s < kSegments; ++s) {
            const vec3 a = at(ring, s), b = at(ring, s + 1), c = at(ring + 1, s + 1), d = at(ring + 1, s);
            if (ring > 0) out.insert(out.end(), {a, b, c});                      // not at the south pole
            if (ring + 2 < latitudes.size()) out.insert(out.end(), {a, c, d});  // not at the north pole
        }
}

}  // namespace ovelka::physics

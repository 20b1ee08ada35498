/*
 * Breaks boxes and spheres into lines handed to AddLine; nothing is computed while collecting is
 * off.
 */
#include "DebugDraw.h"

#include <cmath>

namespace ovelka {

void DebugDraw::AddBox(vec3 c, vec3 h, quat r, Color color) {
    if (!_enabled) return;
    vec3 p[8];
    // Bits 0, 1 and 2 of i choose the sign on x, y and z: corner 5 is (+h.x, -h.y, +h.z) before
    // rotation.
    for (int i = 0; i < 8; ++i)
        p[i] = c + r * vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    // Each edge joins two corners whose numbers differ in one bit.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (auto& e : kEdges) AddLine(p[e[0]], p[e[1]], color);
}

void DebugDraw::AddSphere(vec3 c, float radius, Color color) {
    if (!_enabled) return;
    constexpr int kSegments = 16;
    // Three circles, one in each coordinate plane.
    for (int ring = 0; ring < 3; ++ring)
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = 6.2831853f * float(i) / kSegments, a1 = 6.2831853f * float(i + 1) / kSegments;
            auto at = [&](float a) {
                const float s = std::sin(a) * radius, k = std::cos(a) * radius;
                return ring == 0 ? vec3(s, k, 0) : ring == 1 ? vec3(s, 0, k) : vec3(0, s, k);
            };
            AddLine(c + at(a0), c + at(a1), color);
        }
}

}  // namespace ovelka

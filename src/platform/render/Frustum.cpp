/*
 * Tests axis-aligned boxes against a view-projection's planes and finds the pixels they cover,
 * erring towards too much rather than too little.
 */
#include "Frustum.h"

#include <algorithm>

namespace ovelka::render {

namespace {
// Bits 0, 1 and 2 of i pick max over min for x, y and z: 5 gives (max, min, max).
vec3 Corner(const Bounds& b, int i) {
    return {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
}
}  // namespace

Bounds Bounds::Transformed(const mat4& m) const {
    Bounds out;
    out.min = out.max = vec3(m * vec4(Corner(*this, 0), 1));
    for (int i = 1; i < 8; ++i) {
        const vec3 p = vec3(m * vec4(Corner(*this, i), 1));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

Frustum::Frustum(const mat4& m) {
    // glm indexes columns first, so this gathers a row. Clip x >= -w becomes dot(row 3 + row 0, p)
    // >= 0; only the sign matters, so the planes stay unnormalised.
    auto row = [&](int i) { return vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    _planes[0] = row(3) + row(0);
    _planes[1] = row(3) - row(0);
    _planes[2] = row(3) + row(1);
    _planes[3] = row(3) - row(1);
    _planes[4] = row(3) + row(2);
    _planes[5] = row(3) - row(2);
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const vec4& p : _planes) {
        // The corner farthest along the plane's normal.
        const vec3 far(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
        // If even this corner is outside, the whole box is.
        if (glm::dot(vec3(p), far) + p.w < 0) return false;
    }
    return true;
}

vec4 ScreenRect(const Bounds& box, const mat4& viewProjection, vec2 viewport) {
    vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const vec4 c = viewProjection * vec4(Corner(box, i), 1);
        // Dividing by a w near zero or negative would give meaningless positions.
        if (c.w <= 1e-4f) return {0, 0, viewport.x, viewport.y};
        const vec2 ndc = vec2(c) / c.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    lo = glm::clamp((lo * 0.5f + 0.5f) * viewport, vec2(0), viewport);
    hi = glm::clamp((hi * 0.5f + 0.5f) * viewport, vec2(0), viewport);
    return {lo.x, lo.y, hi.x, hi.y};
}

}  // namespace ovelka::render

// Frustum.h: the six planes of a view-projection and the boxes that lie outside them.
#pragma once

#include "platform/core/Math.h"

namespace ovelka::render {

struct Bounds {
    vec3 min{0}, max{0};
    // The box around this one after the transform m.
    Bounds Transformed(const mat4& m) const;
};

class Frustum {
public:
    // From a projection times view with OpenGL's clip depth (-w..w).
    explicit Frustum(const mat4& viewProjection);
    // False only when the box is certainly outside (conservative: boxes near corners may pass).
    bool Intersects(const Bounds& box) const;

private:
    vec4 _planes[6];  // inside where dot(plane, (p, 1)) >= 0
};

// The pixels of a viewport (origin bottom left) that the box covers: x0, y0, x1, y1; the whole viewport when the
// box reaches behind the eye.
vec4 ScreenRect(const Bounds& box, const mat4& viewProjection, vec2 viewport);

}  // namespace ovelka::render

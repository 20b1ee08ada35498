// ShapeTriangles.h: world-space triangles of the primitive shapes, for the static geometry. Internal.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace ovelka::physics {

// The twelve triangles of a box.
void AppendBox(std::vector<vec3>& out, vec3 center, quat rotation, vec3 halfExtents);
// A capsule along axis 0 (x), 1 (y) or 2 (z) of rotation, its cylinder part 2 × halfCylinder long; a sphere when
// that is 0.
void AppendCapsule(std::vector<vec3>& out, vec3 center, quat rotation, int axis, float radius, float halfCylinder);

}  // namespace ovelka::physics

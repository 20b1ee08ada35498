// StaticGeometry.h: a component whose triangles belong to the scene's static geometry (what the navigation mesh is
// baked from). Colliders of objects without a rigid body implement it.
#pragma once

#include <vector>

#include "Math.h"

namespace ovelka {

class StaticGeometry {
public:
    virtual ~StaticGeometry() = default;
    // True when this piece stands still and is solid (not a trigger, not moved by physics).
    virtual bool IsStaticGeometry() const = 0;
    // Appends world-space triangles, three vertices each; consumers treat them as two-sided.
    virtual void AppendTriangles(std::vector<vec3>& vertices) const = 0;
};

}  // namespace ovelka

// CapsuleSweep.h: the exact sweep of a capsule against triangles, one at a time or those of a triangle mesh shape
// that its bounding tree finds along the way or near a place.
#pragma once

#include <vector>

#include "platform/core/Math.h"

class btCollisionObject;

namespace ovelka::physics {

// Every point within radius of the segment from a to b.
struct Capsule {
    vec3 a{0}, b{0};
    float radius = 0;  // [Limit: >= 0] [Units: m]
};

// Where a sweep first touches.
struct SweepHit {
    float fraction = 1;  // [Limit: 0..1] of the motion
    vec3 normal{0};      // unit, from the triangle toward the capsule
    vec3 point{0};       // on the triangle, in world space
    int triangle = -1;   // its index in the mesh
};

// Sweeps the capsule along motion against the triangle, solid on both faces. A touch counts only when the motion
// presses into it (grazing touches do not); one earlier than hit's fraction replaces hit, and then it returns
// true. A capsule that starts touching the triangle, or overlapping it, touches at fraction 0 if it moves into it.
bool SweepTriangle(const Capsule& c, vec3 motion, const vec3 (&triangle)[3], SweepHit& hit);

// SweepTriangle for each triangle of a mesh object (a btBvhTriangleMeshShape, placed by its world transform) whose
// tree bounds meet the capsule's path; hit.triangle names the triangle that replaced hit.
bool SweepMesh(const Capsule& c, vec3 motion, const btCollisionObject& mesh, SweepHit& hit);

// How far the capsule's surface is from the triangle (negative: how deep it overlaps it), with the unit direction
// that moves the capsule away from it. A capsule through the face is moved out on the side of its middle.
float Separation(const Capsule& c, const vec3 (&triangle)[3], vec3& away);

// A mesh's triangle in world space, with its bounds.
struct WorldTriangle {
    vec3 corners[3];
    vec3 min, max;
    bool Overlaps(vec3 low, vec3 high) const {
        return glm::all(glm::lessThanEqual(low, max)) && glm::all(glm::lessThanEqual(min, high));
    }
};

// Appends the triangles of a mesh object (as SweepMesh takes) whose tree bounds meet the world box min..max.
void GatherTriangles(const btCollisionObject& mesh, vec3 min, vec3 max, std::vector<WorldTriangle>& out);

// Whether the object's shape is a triangle mesh that SweepMesh sweeps.
bool IsTriangleMesh(const btCollisionObject& object);

}  // namespace ovelka::physics

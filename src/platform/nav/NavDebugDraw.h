// NavDebugDraw.h: draws a navigation mesh into the engine's debug lines and triangles.
#pragma once

#include "platform/core/DebugDraw.h"

namespace ovelka::nav {

class NavMesh;

// The mesh's detail triangles, tinted per polygon, and its polygon edges.
void DrawNavMesh(DebugDraw& draw, const NavMesh& mesh);

}  // namespace ovelka::nav

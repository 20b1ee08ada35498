// NavBake.h: the input of a bake (the scene's static geometry) and the bake of a loaded scene into its mesh file.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ovelka {
class Scene;
}

namespace ovelka::nav {

// Appends the world-space triangles of every StaticGeometry component of the scene's active objects whose
// IsStaticGeometry() is true (and, for a behaviour, that is enabled), in the scene's object order.
void CollectStaticGeometry(const Scene& scene, std::vector<vec3>& triangles);

struct BakeResult {
    std::string error;  // empty on success
    std::string path;   // the file written
    int polygons = 0;
    size_t bytes = 0;
};

// Bakes the mesh of the scene's one NavMeshSurface from its static geometry and writes it to outPath, or, when
// that is empty, to the surface's AssetPath under assetDir.
BakeResult BakeScene(const Scene& scene, const std::string& assetDir, const std::string& outPath);

}  // namespace ovelka::nav

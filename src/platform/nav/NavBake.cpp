/*
 * Gathers a scene's static triangles and bakes them into the navigation mesh file of its single
 * surface. BakeScene settles the surface and the output path before the costly work, then
 * collects, builds and writes; a failed check, build or write leaves its reason in the result's
 * error and ends the bake.
 */
#include "NavBake.h"

#include <DetourNavMesh.h>

#include <cstring>
#include <filesystem>

#include "NavBuild.h"
#include "NavMeshFile.h"
#include "NavMeshSurface.h"
#include "platform/core/Scene.h"
#include "platform/core/StaticGeometry.h"

namespace ovelka::nav {

void CollectStaticGeometry(const Scene& scene, std::vector<vec3>& triangles) {
    for (const StaticGeometry* g : scene.FindObjectsOfType<StaticGeometry>()) {
        // The cast finds out whether the geometry is also a Behaviour; one that is not has no
        // enabled state to test and passes.
        if (auto* b = dynamic_cast<const Behaviour*>(g); b && !b->Enabled()) continue;
        if (g->IsStaticGeometry()) g->AppendTriangles(triangles);
    }
}

BakeResult BakeScene(const Scene& scene, const std::string& assetDir, const std::string& outPath) {
    BakeResult r;
    const auto surfaces = scene.FindObjectsOfType<NavMeshSurface>();
    if (surfaces.size() != 1) {
        r.error = surfaces.empty() ? "the scene has no NavMeshSurface"
                                   : "the scene has " + std::to_string(surfaces.size()) +
                                         " NavMeshSurfaces; a scene has one";
        return r;
    }
    const NavMeshSurface& surface = *surfaces.front();
    if (outPath.empty() && surface.AssetPath().empty()) {
        r.error = "NavMeshSurface '" + surface.gameObject().Name() + "' names no AssetPath and no output was given";
        return r;
    }
    r.path = outPath.empty() ? assetDir + "/" + surface.AssetPath() : outPath;

    std::vector<vec3> triangles;
    CollectStaticGeometry(scene, triangles);
    std::vector<uint8_t> tile;
    if (std::string error = BuildTileData(triangles, surface.Settings(), tile); !error.empty()) {
        r.error = "cannot build the navigation mesh: " + error;
        return r;
    }
    if (auto dir = std::filesystem::path(r.path).parent_path(); !dir.empty()) {
        // With an error_code, create_directories reports a failure through ec instead of throwing.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    }
    // The hash covers the same triangles and settings the tile was built from.
    r.error = WriteNavMeshFile(r.path, InputHash(triangles, surface.Settings()), tile);
    if (!r.error.empty()) return r;
    dtMeshHeader header;
    // Detour tile data begins with its header. Copying it out avoids relying on the byte buffer's
    // alignment.
    std::memcpy(&header, tile.data(), sizeof header);
    r.polygons = header.polyCount;
    r.bytes = kFileHeaderSize + tile.size();
    return r;
}

}  // namespace ovelka::nav

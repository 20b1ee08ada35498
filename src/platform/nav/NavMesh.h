// NavMesh.h: a loaded Detour navigation mesh with its query object, shared by every agent of the scene.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <span>
#include <string>

#include "platform/core/Math.h"

namespace ovelka::nav {

inline vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

class NavMesh {
public:
    static constexpr int kMaxPath = 256;    // polygons in one path; a longer path ends partial
    static constexpr int kMaxCorners = 32;  // corners of a straightened path looked at in one go
    struct Corners {
        float verts[kMaxCorners * 3];
        unsigned char flags[kMaxCorners];
        dtPolyRef polys[kMaxCorners];
    };

    // Takes tile data that CheckTileData accepted; null with the reason in error if Detour refuses it.
    static std::unique_ptr<NavMesh> Create(std::span<const uint8_t> tileData, std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const dtNavMesh& Detour() const { return *_mesh; }
    dtNavMeshQuery& Query() { return *_query; }
    const dtQueryFilter& Filter() const { return _filter; }
    int PolygonCount() const;

    // The point of the mesh nearest to p among the polygons within halfExtents of it; false when there is none.
    bool FindNearest(vec3 p, vec3 halfExtents, dtPolyRef& ref, vec3& nearest) const;
    // Scratch for path searches; its contents last until the next search.
    std::span<dtPolyRef, kMaxPath> PathBuffer() { return _path; }
    Corners& CornerBuffer() { return _corners; }

private:
    NavMesh() = default;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    dtQueryFilter _filter;
    dtPolyRef _path[kMaxPath];
    Corners _corners;
};

}  // namespace ovelka::nav

/*
 * Builds a Detour mesh and its query from tile bytes and owns both until destruction. Create works
 * on a copy, so the caller's bytes may go afterwards; failures return null, and the destructor
 * frees whatever was allocated.
 */
#include "NavMesh.h"

#include <DetourAlloc.h>

#include <cstring>

namespace ovelka::nav {

namespace {
constexpr int kSearchNodes = 2048;
}

std::unique_ptr<NavMesh> NavMesh::Create(std::span<const uint8_t> tileData, std::string& error) {
    std::unique_ptr<NavMesh> m(new NavMesh);
    m->_mesh = dtAllocNavMesh();
    m->_query = dtAllocNavMeshQuery();
    // Detour will release this buffer with dtFree, so it must come from dtAlloc.
    auto* data = static_cast<unsigned char*>(dtAlloc(tileData.size(), DT_ALLOC_PERM));
    if (!m->_mesh || !m->_query || !data) {
        dtFree(data);
        error = "out of memory for the navigation mesh";
        return nullptr;
    }
    std::memcpy(data, tileData.data(), tileData.size());
    if (dtStatusFailed(m->_mesh->init(data, int(tileData.size()), DT_TILE_FREE_DATA))) {
        // The mesh takes over the buffer only when init succeeds, so here it is still ours to
        // free.
        dtFree(data);
        error = "Detour refused the tile data";
        return nullptr;
    }
    if (dtStatusFailed(m->_query->init(m->_mesh, kSearchNodes))) {
        error = "out of memory for the navigation mesh query";
        return nullptr;
    }
    return m;
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

int NavMesh::PolygonCount() const {
    // The cast picks the public const overload of getTile.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(_mesh)->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

bool NavMesh::FindNearest(vec3 p, vec3 halfExtents, dtPolyRef& ref, vec3& nearest) const {
    ref = 0;
    float pt[3];
    // The search can succeed without finding a polygon, leaving ref at 0, so both are tested.
    if (dtStatusFailed(_query->findNearestPoly(&p.x, &halfExtents.x, &_filter, &ref, pt)) || !ref) return false;
    nearest = ToVec(pt);
    return true;
}

}  // namespace ovelka::nav

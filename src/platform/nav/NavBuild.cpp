/*
 * Turns world-space triangles into the bytes of one Detour tile, and hashes the same input.
 * BuildTileData runs through fixed stages: settings check, triangle clean-up, voxel height field,
 * compact field, regions, contours, polygons, detail mesh and tile. Each stage reads what earlier
 * ones made, so their order matters. A stage that fails returns its message with out left empty,
 * and the Owned pointers release the Recast objects made so far.
 */
#include "NavBuild.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ovelka::nav {

namespace {

// Bumped whenever the build below changes what it makes from the same input.
constexpr uint32_t kBuildVersion = 1;
// At the default cell size of 0.1 m this allows about 409 m per side.
constexpr int kMaxCellsPerSide = 4096;
// Detour accepts at most 6 vertices per polygon, so this cannot be raised alone.
constexpr int kVertsPerPoly = 6;

// The state carries on from call to call, so the same values in another order give another hash.
struct HashState {
    uint64_t h = 14695981039346656037ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Value(const T& v) {
        // The raw bytes are hashed, so T must have no padding, as with the integers and floats
        // passed here.
        Bytes(&v, sizeof v);
    }
};

// The free function is a template argument, so the deleter holds no state and each Recast type is
// tied to its own free call.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

}  // namespace

// Reports the first setting that is out of range; a cell size of 0.005 gives "the cell size is
// 0.005; it must be 0.01 or more". Finite is tested separately because NaN compares false with
// every limit and would pass. The lower limits on the cells also keep the later divisions away
// from zero.
std::string CheckSettings(const BuildSettings& s) {
    auto bad = [](const char* name, float v, const char* limit) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", v);
        return std::string(name) + " is " + number + "; it must be " + limit;
    };
    if (!Finite(s.agentRadius) || s.agentRadius <= 0) return bad("the agent radius", s.agentRadius, "above 0");
    if (!Finite(s.agentHeight) || s.agentHeight <= 0) return bad("the agent height", s.agentHeight, "above 0");
    if (!Finite(s.maxClimb) || s.maxClimb < 0) return bad("the maximum climb", s.maxClimb, "0 or more");
    if (!Finite(s.maxSlope) || s.maxSlope < 0 || s.maxSlope > 89)
        return bad("the maximum slope", s.maxSlope, "between 0 and 89 degrees");
    if (!Finite(s.cellSize) || s.cellSize < 0.01f) return bad("the cell size", s.cellSize, "0.01 or more");
    if (!Finite(s.cellHeight) || s.cellHeight < 0.01f) return bad("the cell height", s.cellHeight, "0.01 or more");
    return {};
}

uint64_t InputHash(const std::vector<vec3>& triangles, const BuildSettings& s) {
    HashState h;
    // The two versions go in first, so raising either one changes the hash of unchanged input.
    h.Value(kBuildVersion);
    h.Value(DT_NAVMESH_VERSION);
    for (float v : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight}) h.Value(v);
    h.Value(uint64_t(triangles.size()));
    if (!triangles.empty()) h.Bytes(triangles.data(), triangles.size() * sizeof(vec3));
    return h.h;
}

std::string BuildTileData(const std::vector<vec3>& triangles, const BuildSettings& s, std::vector<uint8_t>& out) {
    out.clear();
    if (std::string bad = CheckSettings(s); !bad.empty()) return bad;

    // Recast marks a triangle walkable by its winding; the input is two-sided, so every triangle is turned to face
    // up. Degenerate and non-finite triangles are dropped.
    std::vector<float> verts;
    verts.reserve(triangles.size() * 3);
    // One or two vertices left over at the end make no triangle and are ignored.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        vec3 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (!Finite(a) || !Finite(b) || !Finite(c)) continue;
        const vec3 n = glm::cross(b - a, c - a);
        // The cross product's length is twice the area, so this drops triangles under about 5e-7
        // square metres.
        if (glm::dot(n, n) < 1e-12f) continue;
        // Swapping two corners reverses the winding. For (0,0,0), (1,0,0), (0,0,1) the normal is
        // (0,-1,0), so b and c change places and it points up.
        if (n.y < 0) std::swap(b, c);
        for (const vec3& v : {a, b, c}) verts.insert(verts.end(), {v.x, v.y, v.z});
    }
    const int nverts = int(verts.size() / 3);
    const int ntris = nverts / 3;
    if (ntris == 0) return "there is no static geometry to build from";
    std::vector<int> tris(verts.size() / 3);
    // The corners are not shared between triangles, so the index list simply counts up.
    for (int i = 0; i < nverts; ++i) tris[size_t(i)] = i;

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Recast wants whole cells. Height and radius round up and climb rounds down, so rounding
    // never favours the agent. The defaults give 36 cells of headroom, 8 of climb and 4 of radius:
    // 0.4 m of clearance for a 0.35 m agent.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(12 / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells. At 0.1 m cells, isolated regions under 64 cells (0.64 square
    // metres) are dropped, and those under 400 (4 square metres) are merged into neighbours where
    // possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = 6 * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // The span is checked before the grid is sized and allocated: 500 m at 0.1 m cells is 5000,
    // over the limit.
    const double spanX = (double(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs, spanZ = (double(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs;
    if (spanX > kMaxCellsPerSide || spanZ > kMaxCellsPerSide)
        return "the geometry spans " + std::to_string(int(spanX)) + " x " + std::to_string(int(spanZ)) +
               " cells, more than " + std::to_string(kMaxCellsPerSide) + " per side; raise the cell size";
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return "out of memory for the height field";
    // Area 0 means not walkable; the marking below changes only triangles within the slope limit.
    std::vector<unsigned char> areas(size_t(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return "rasterising the triangles failed";
    // The filters must run before the compact field is built, since that keeps walkable spans
    // only. The first lets low obstacles such as kerbs be stepped on; the other two rule out
    // ledges and places without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return "out of memory for the compact height field";
    // The later stages read the compact field only, so the larger one is freed early.
    solid.reset();
    // Erosion pulls the area back from walls by the agent's radius, so a path may then follow the
    // mesh's edge. It comes before the distance field, from which the regions are grown.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return "eroding the walkable area failed";
    if (!rcBuildDistanceField(&ctx, *chf)) return "building the distance field failed";
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return "building the regions failed";

    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return "building the contours failed";
    if (cset->nconts == 0) return "no surface of the static geometry is walkable for these agent settings";
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return "building the polygons failed (more than 65534 vertices in one mesh?)";
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return "building the detail mesh failed";
    if (pmesh->npolys == 0) return "no surface of the static geometry is walkable for these agent settings";

    // One area, one flag: every polygon is walkable ground.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;
        // A default dtQueryFilter passes only polygons with at least one flag set; with 0 they
        // would never be found.
        pmesh->flags[i] = 1;
    }
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof params);
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return "making the Detour tile failed (too many vertices?)";
    // The bytes are copied because Detour allocated them, and they must go back through dtFree.
    out.assign(data, data + size);
    dtFree(data);
    return {};
}

}  // namespace ovelka::nav

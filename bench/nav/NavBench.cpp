// nav_bench: a path query across a house-sized mesh, through NavMeshAgent and through bare Detour, and the bake and
// load times of that house's mesh. Prints the agent/Detour ratio at the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavBake.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/BoxGeometry.h"
#include "support/WorldCore.h"

using namespace ovelka;

namespace {

// One shared house, built on first use, serves the four benchmarks. Its constructor lays out
// floor, walls and tables as box objects, then runs a frame in which the surface builds the mesh.
// The path benchmarks query that mesh from kStart to kEnd, while the bake benchmark collects the
// house's triangles again and builds a tile from them with the surface's settings. The load
// benchmark first bakes the scene to a file in the house's asset directory, so it depends on no
// earlier run.
constexpr int kRoomsX = 6, kRoomsZ = 5;
constexpr float kRoom = 6, kWall = 0.2f, kWallHeight = 2.8f, kDoor = 1.2f;
// Each point lies 1 m in from an outer corner: kEnd is (35, 0, 29). Tables keep at least 1.2 m
// from the room's edges, so neither point falls under one.
const vec3 kStart{1, 0, 1}, kEnd{kRoomsX * kRoom - 1, 0, kRoomsZ * kRoom - 1};

// A house of kRoomsX x kRoomsZ rooms (36 m x 30 m). The walls between rows have one door each, at alternate ends,
// so the way from the first room to the last winds through every row; tables stand about in the rooms.
struct House : test::WorldCore {
    NavSystem& nav = Service<NavSystem>();
    NavMeshSurface* surface = nullptr;

    static std::string Dir() { return (std::filesystem::temp_directory_path() / "ovelka-nav-bench").string(); }
    void Box(vec3 centre, vec3 size) {
        GameObject& go = scene().CreateObject("Box");
        go.transform().SetPosition(centre);
        go.AddComponent<test::TestBox>()->size = size;
    }
    // A wall from a to b along one axis, with a doorway in its middle when door is set.
    void Wall(vec2 a, vec2 b, bool door) {
        // The ends must differ, or the normalized direction is undefined.
        const vec2 d = glm::normalize(b - a);
        const float length = glm::distance(a, b);
        // from and to are distances along the wall from a; the y of a vec2 is the world's z.
        auto piece = [&](float from, float to) {
            const vec2 c = a + d * ((from + to) / 2);
            // The absolute direction puts the length on the wall's own axis and the thickness on
            // the other, which holds for axis-aligned walls alone. From (6, 6) to (12, 6) the
            // extent is (6, 0.2).
            const vec2 extent = glm::abs(d) * (to - from) + (vec2(1) - glm::abs(d)) * kWall;
            Box({c.x, kWallHeight / 2, c.y}, {extent.x, kWallHeight, extent.y});
        };
        if (!door) return piece(0, length);
        // A 6 m wall becomes pieces from 0 to 2.4 and from 3.6 to 6, leaving the 1.2 m doorway.
        piece(0, (length - kDoor) / 2);
        piece((length + kDoor) / 2, length);
    }
    House() : WorldCore({.assetDir = Dir(), .services = app::service::Nav}) {
        TypeRegistry::Get().Register<test::TestBox>("TestBox");
        const float w = kRoomsX * kRoom, d = kRoomsZ * kRoom;
        // Centred 0.1 m down and 0.2 m thick, the floor has its top at y = 0, the height of kStart
        // and kEnd.
        Box({w / 2, -0.1f, d / 2}, {w, 0.2f, d});
        Wall({0, 0}, {w, 0}, false);
        Wall({0, d}, {w, d}, false);
        Wall({0, 0}, {0, d}, false);
        Wall({w, 0}, {w, d}, false);
        // The door is in column 5 for odd z and column 0 for even z, so the four walls open at 5,
        // 0, 5, 0.
        for (int z = 1; z < kRoomsZ; ++z)
            for (int x = 0; x < kRoomsX; ++x)
                Wall({x * kRoom, z * kRoom}, {(x + 1) * kRoom, z * kRoom}, x == (z % 2 ? kRoomsX - 1 : 0));
        for (int x = 1; x < kRoomsX; ++x)
            for (int z = 0; z < kRoomsZ; ++z) Wall({x * kRoom, z * kRoom}, {x * kRoom, (z + 1) * kRoom}, true);
        // A fixed seed keeps the tables, and so the path and triangle counts, the same from run to
        // run.
        std::mt19937 random(3);
        std::uniform_real_distribution<float> at(1.8f, kRoom - 1.8f);
        for (int x = 0; x < kRoomsX; ++x)
            for (int z = 0; z < kRoomsZ; ++z) Box({x * kRoom + at(random), 0.375f, z * kRoom + at(random)}, {1.2f, 0.75f, 0.8f});
        // Added after the boxes, so the frame that builds the mesh finds the whole house in place.
        surface = scene().CreateObject("Navigation").AddComponent<NavMeshSurface>();
        Frames();  // the surface builds its mesh
    }
};

// The benchmark library may call a benchmark several times; the static keeps the house from being
// rebuilt, and changes made to it last into later benchmarks.
House& TheHouse() {
    static House house;
    return house;
}

void BM_PathThroughAgent(benchmark::State& state) {
    House& house = TheHouse();
    auto* agent = house.engine().scene().CreateObject("Agent").AddComponent<NavMeshAgent>();
    for (auto _ : state) {
        // No frame runs in this loop, so the agent never walks; the warp starts each query from
        // the same place.
        agent->Warp(kStart);
        agent->SetDestination(kEnd);
        benchmark::DoNotOptimize(agent->RemainingDistance());
    }
    if (agent->PathStatus() != NavPathStatus::Complete) state.SkipWithError("no complete path across the house");
    state.counters["metres"] = agent->RemainingDistance();
    // The house outlives this call, so the agent is removed rather than left to pile up over
    // repeated calls.
    house.engine().scene().Destroy(&agent->gameObject());
}

// The same query with Detour alone: the same search boxes and the same number of corners.
void BM_PathThroughDetour(benchmark::State& state) {
    nav::NavMesh& mesh = *TheHouse().nav.Mesh();
    dtNavMeshQuery& query = mesh.Query();
    // Detour takes half extents: the start search reaches 0.7 m sideways and 1.8 m up and down.
    const vec3 startBox{0.7f, 1.8f, 0.7f}, endBox{1, 2, 1};
    auto& corners = mesh.CornerBuffer();
    int count = 0;
    for (auto _ : state) {
        dtPolyRef from = 0, to = 0;
        vec3 a, b;
        // The search writes the nearest point on the mesh to a, and the path starts there rather
        // than at kStart itself.
        query.findNearestPoly(&kStart.x, &startBox.x, &mesh.Filter(), &from, &a.x);
        query.findNearestPoly(&kEnd.x, &endBox.x, &mesh.Filter(), &to, &b.x);
        auto path = mesh.PathBuffer();
        int n = 0;
        query.findPath(from, to, &a.x, &b.x, &mesh.Filter(), path.data(), &n, int(path.size()));
        // Pulls the corridor of n polygons tight into corner points, at most kMaxCorners of them.
        query.findStraightPath(&a.x, &b.x, path.data(), n, corners.verts, corners.flags, corners.polys, &count,
                               nav::NavMesh::kMaxCorners);
        benchmark::DoNotOptimize(count);
    }
    state.counters["corners"] = count;
}

void BM_Bake(benchmark::State& state) {
    House& house = TheHouse();
    std::vector<vec3> triangles;
    // Collected once before the loop, so the timing covers the tile build without the scene walk.
    nav::CollectStaticGeometry(house.engine().scene(), triangles);
    std::vector<uint8_t> tile;
    for (auto _ : state)
        if (!nav::BuildTileData(triangles, house.surface->Settings(), tile).empty()) state.SkipWithError("bake failed");
    state.counters["triangles"] = double(triangles.size() / 3);
    state.counters["polygons"] = house.surface->Mesh()->PolygonCount();
}

void BM_LoadBakedFile(benchmark::State& state) {
    House& house = TheHouse();
    const std::string path = house.engine().AssetPath("house.navmesh");
    std::filesystem::create_directories(house.engine().AssetDir());
    // Set before the bake, so that the scene's mesh is written to the file the loop reads.
    house.surface->SetAssetPath("house.navmesh");
    if (const auto r = nav::BakeScene(house.engine().scene(), house.engine().AssetDir(), ""); !r.error.empty())
        return state.SkipWithError(r.error.c_str());
    std::string error;
    for (auto _ : state) {
        // Reading the file, creating the mesh and freeing it at the end of the pass are timed
        // together.
        const nav::NavMeshFile file = nav::ReadNavMeshFile(path);
        auto mesh = nav::NavMesh::Create(file.tileData, error);
        if (!mesh) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}

BENCHMARK(BM_PathThroughAgent);
BENCHMARK(BM_PathThroughDetour);
BENCHMARK(BM_Bake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBakedFile)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
    return ovelka::bench::RunWithRatios(argc, argv,
                                        {{"path query, agent / bare Detour",
                                          {"BM_PathThroughAgent", BM_PathThroughAgent},
                                          {"BM_PathThroughDetour", BM_PathThroughDetour},
                                          1.1}});
}

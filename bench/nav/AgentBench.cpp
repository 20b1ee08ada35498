// agent_bench: walking navigation agents on the house's baked navigation mesh (ExperimentScene's), 1 and 100 of
// them, each walking to random points of the mesh and on to a new one when it arrives, moved by NavSystem at 60
// frames a second; beside the same walks through bare Detour: per agent and frame a corridor's first corners and
// its position moved toward them. Goal: at most 1.5 µs per walking agent per frame (100 agents under 0.15 ms), no
// allocation per frame.
#include <benchmark/benchmark.h>

#include <DetourPathCorridor.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/nav/NavSystem.h"
#include "support/AllocationCounter.h"
#include "support/SourceAssets.h"
#include "support/WorldCore.h"

using namespace ovelka;

namespace {

constexpr float kSpeed = 3.5f, kArrived = 0.2f, kDt = 1.0f / 60;

std::mt19937& Dice() {
    static std::mt19937 dice(7);
    return dice;
}
float Frand() { return std::uniform_real_distribution<float>(0, 1)(Dice()); }

struct HouseMesh {
    std::unique_ptr<nav::NavMesh> mesh;
    std::string error;
    HouseMesh() {
        const nav::NavMeshFile file =
            nav::ReadNavMeshFile(test::SourceAssetDir() + "/nav/ExperimentScene.navmesh");
        if (file.status == nav::NavMeshFile::Status::Ok) mesh = nav::NavMesh::Create(file.tileData, error);
        else error = file.error.empty() ? "the house's navigation mesh is missing" : file.error;
    }
    // A random point of the mesh.
    vec3 Point(dtPolyRef& ref) {
        vec3 p;
        mesh->Query().findRandomPoint(&mesh->Filter(), Frand, &ref, &p.x);
        return p;
    }
};

HouseMesh& House() {
    static HouseMesh house;
    return house;
}

void BM_Agents(benchmark::State& state) {
    HouseMesh& house = House();
    if (!house.mesh) return state.SkipWithError(house.error.c_str());
    test::WorldCore core{{.services = app::service::Nav}};
    Engine& engine = core.engine();
    NavSystem& nav = core.Service<NavSystem>();
    nav.SetMesh(nullptr, house.mesh.get());
    Dice().seed(7);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        dtPolyRef ref;
        GameObject& go = engine.scene().CreateObject("Agent");
        go.transform().SetPosition(house.Point(ref));
        auto* agent = go.AddComponent<NavMeshAgent>();
        agent->SetSpeed(kSpeed);
        agents.push_back(agent);
    }
    engine.scene().CommitBatch();
    auto walk = [&] {
        for (NavMeshAgent* a : agents)
            if (!a->HasPath() || a->RemainingDistance() < kArrived) {
                dtPolyRef ref;
                a->SetDestination(house.Point(ref));
            }
        nav.Animate(kDt);
    };
    for (int i = 0; i < 60; ++i) walk();
    const long before = test::Allocations();
    double walked = 0;
    for (auto _ : state) {
        const vec3 first = agents.front()->transform().Position();
        walk();
        walked += glm::distance(first, agents.front()->transform().Position());
    }
    state.counters["allocs/frame"] = double(test::Allocations() - before) / double(state.iterations());
    state.counters["m/s"] = walked / double(state.iterations()) / kDt;  // the first agent's pace
}

// The same walks with Detour alone: a path search for each new point, and each frame the corridor's first three
// corners (as the agent looks at; fewer stall where the corner after the next is within Detour's 1 cm of it) and
// its position moved toward the next.
void BM_BareDetour(benchmark::State& state) {
    HouseMesh& house = House();
    if (!house.mesh) return state.SkipWithError(house.error.c_str());
    nav::NavMesh& mesh = *house.mesh;
    dtNavMeshQuery& query = mesh.Query();
    Dice().seed(7);
    struct Walker {
        dtPathCorridor corridor;
        vec3 target{0};
    };
    std::vector<std::unique_ptr<Walker>> walkers;
    for (int i = 0; i < state.range(0); ++i) {
        auto w = std::make_unique<Walker>();
        w->corridor.init(nav::NavMesh::kMaxPath);
        dtPolyRef ref;
        const vec3 p = house.Point(ref);
        w->corridor.reset(ref, &p.x);
        walkers.push_back(std::move(w));
    }
    auto walk = [&] {
        for (auto& w : walkers) {
            dtPathCorridor& c = w->corridor;
            if (glm::distance(nav::ToVec(c.getPos()), w->target) < kArrived || c.getPathCount() < 1 ||
                nav::ToVec(c.getTarget()) != w->target) {
                dtPolyRef to;
                w->target = house.Point(to);
                auto path = mesh.PathBuffer();
                int n = 0;
                query.findPath(c.getFirstPoly(), to, c.getPos(), &w->target.x, &mesh.Filter(), path.data(), &n,
                               int(path.size()));
                if (n > 0 && path[size_t(n - 1)] != to) query.closestPointOnPoly(path[size_t(n - 1)], &w->target.x,
                                                                                  &w->target.x, nullptr);
                c.setCorridor(&w->target.x, path.data(), n);
            }
            auto& corners = mesh.CornerBuffer();
            const int n = c.findCorners(corners.verts, corners.flags, corners.polys, 3, &query, &mesh.Filter());
            if (n == 0) continue;
            const vec3 at = nav::ToVec(c.getPos()), corner = nav::ToVec(corners.verts);
            const float length = glm::distance(at, corner), travel = kSpeed * kDt;
            const vec3 goal = length > travel ? at + (corner - at) * (travel / length) : corner;
            c.movePosition(&goal.x, &query, &mesh.Filter());
        }
    };
    for (int i = 0; i < 60; ++i) walk();
    const long before = test::Allocations();
    double walked = 0;
    for (auto _ : state) {
        const vec3 first = nav::ToVec(walkers.front()->corridor.getPos());
        walk();
        walked += glm::distance(first, nav::ToVec(walkers.front()->corridor.getPos()));
    }
    state.counters["allocs/frame"] = double(test::Allocations() - before) / double(state.iterations());
    state.counters["m/s"] = walked / double(state.iterations()) / kDt;
}

BENCHMARK(BM_Agents)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareDetour)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"one walking agent / bare Detour corridor", {"BM_Agents", BM_Agents, {1}},
          {"BM_BareDetour", BM_BareDetour, {1}}},
         {"100 walking agents / bare Detour corridors", {"BM_Agents", BM_Agents, {100}},
          {"BM_BareDetour", BM_BareDetour, {100}}}});
}

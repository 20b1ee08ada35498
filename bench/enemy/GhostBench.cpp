// ghost_bench: the ghost's frame in GhostLab (state dispatch, sight test, agent step) while she patrols her ring
// with the player hidden in the hall, so that every frame in which the player is in her cone casts the sight ray;
// beside a bare all-hits Bullet ray plus a bare Detour corridor step of the same length each frame; and eight ghosts
// beside one. Goals: one ghost at most 1.3 times the bare pair, eight at most 8.5 times one, no allocation per frame.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <string_view>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/WorldCore.h"
#include "RatioReporter.h"
#include "enemy/Ovelka.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/MovementController.h"

namespace ovelka {
namespace {

constexpr float kDt = 1 / 60.0f;

struct Lab : test::WorldCore {
    std::vector<Ovelka*> ghosts;
    bool ok = false;

    explicit Lab(int count) {
        if (!LoadFile("scenes/GhostLab.json")) return;
        engine().scene().Find("Pursuer")->SetActive(false);
        GameObject& ghost = *engine().scene().Find("Ovelka");
        // Beside her and turned as she is, away from the player, so that none of them kills before the player hides.
        for (int i = 1; i < count; ++i)
            engine().scene().Instantiate(ghost, vec3(7.5f, 0, -1.2f - 0.3f * float(i)), ghost.transform().Rotation());
        Frames();
        auto* player = engine().scene().Find("Player")->GetComponent<MovementController>();
        player->TogglePlayerState(vec3(0, 0.02f, 0), false, 0);
        for (int i = 0; i < 30; ++i) Frames();
        ghosts = engine().scene().FindObjectsOfType<Ovelka>();
        for (Ovelka* g : ghosts) g->ActivateOvelka();
        for (int i = 0; i < 600; ++i) Frames();  // out on the ring, capacities grown
        ok = int(ghosts.size()) == count;
        for (Ovelka* g : ghosts) ok = ok && g->CurrentState() == Ovelka::State::Patrol;
    }
};

// The ghosts' own work of a frame: their Update, then the agents' step.
struct GhostFrame {
    Lab& lab;
    NavSystem& nav = *lab.engine().Get<NavSystem>();
    void operator()() {
        for (Ovelka* g : lab.ghosts) g->Update();
        nav.Animate(kDt);
    }
};

// One all-hits ray from her eye height toward the player and one corridor step at patrol speed, in bare libraries.
struct BareRayAndCorridor {
    explicit BareRayAndCorridor(Lab& lab)
        : bullet(PhysicsWorld::Find(lab.engine())->Native()), mesh(*lab.engine().Get<NavSystem>()->Mesh()),
          query(mesh.Query()), filter(mesh.Filter()) {
        const float ext[3] = {0.6f, 2, 0.6f};
        const float start[3] = {7, 0, 3.8f}, end[3] = {0.5f, 0, -3.8f};
        query.findNearestPoly(start, ext, &filter, &a, pa);
        query.findNearestPoly(end, ext, &filter, &b, pb);
        query.findPath(a, b, pa, pb, &filter, path, &n, 256);
        corridor.init(256);
        Restart();
    }
    void Restart() {
        corridor.reset(a, pa);
        corridor.setCorridor(pb, path, n);
    }
    void operator()() {
        btCollisionWorld::AllHitsRayResultCallback hits(from, from + (to - from).normalized() * 10);
        bullet.rayTest(hits.m_rayFromWorld, hits.m_rayToWorld, hits);
        benchmark::DoNotOptimize(hits.m_collisionObjects.size());
        float corners[3 * 3];
        unsigned char flags[3];
        dtPolyRef polys[3];
        const int k = corridor.findCorners(corners, flags, polys, 3, &query, &filter);
        if (k == 0) return Restart();
        const float* p = corridor.getPos();
        float d[3] = {corners[0] - p[0], corners[1] - p[1], corners[2] - p[2]};
        const float len = std::sqrt(d[0] * d[0] + d[2] * d[2]);
        const float step = std::min(len, 2 * kDt);
        float next[3] = {p[0] + d[0] / std::max(len, 1e-6f) * step, p[1], p[2] + d[2] / std::max(len, 1e-6f) * step};
        corridor.movePosition(next, &query, &filter);
        if (len < 0.01f && k == 1) Restart();
    }

    btDiscreteDynamicsWorld& bullet;
    nav::NavMesh& mesh;
    dtNavMeshQuery& query;
    const dtQueryFilter& filter;
    dtPolyRef a = 0, b = 0, path[256];
    float pa[3], pb[3];
    int n = 0;
    dtPathCorridor corridor;
    const btVector3 from{7.5f, 1, -1.2f}, to{0, 1, 0};
};

template <class F>
void Measure(benchmark::State& state, F& frame) {
    const long before = test::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs/frame"] = double(test::Allocations() - before) / double(std::max<int64_t>(frames, 1));
}

void BM_GhostFrame(benchmark::State& state) {
    Lab lab(int(state.range(0)));
    if (!lab.ok) return state.SkipWithError("GhostLab did not load");
    GhostFrame frame{lab};
    Measure(state, frame);
}

void BM_BareRayAndCorridor(benchmark::State& state) {
    Lab lab(1);
    if (!lab.ok) return state.SkipWithError("GhostLab did not load");
    BareRayAndCorridor frame(lab);
    Measure(state, frame);
}

BENCHMARK(BM_GhostFrame)->ArgName("ghosts")->Arg(1)->Arg(8);
BENCHMARK(BM_BareRayAndCorridor);

}  // namespace
}  // namespace ovelka

int main(int argc, char** argv) {
    using namespace ovelka;
    std::vector<bench::Ratio> ratios = {{"ghost frame / bare ray and corridor step", {"BM_GhostFrame", BM_GhostFrame, {1}},
                                         {"BM_BareRayAndCorridor", BM_BareRayAndCorridor}, 1.3},
                                        {"eight ghosts / one", {"BM_GhostFrame", BM_GhostFrame, {8}},
                                         {"BM_GhostFrame", BM_GhostFrame, {1}}}};
    return bench::RunWithRatios(argc, argv, ratios);
}

// PhysicsBench.cpp: ray casts through PhysicsWorld against bare Bullet rayTest in the same world, and a character
// controller's move against one bare capsule sweep; prints the ratios and the heap allocations per call.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdlib>

#include "support/AllocationCounter.h"
#include "ControllerWalk.h"
#include "RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/WorldCore.h"

using namespace ovelka;

namespace {

// Both ray benchmarks cast this whole set in one iteration, so the printed time is for 1,000 rays:
// 800 µs an iteration is 800 ns a ray.
constexpr int kRays = 1000;
constexpr float kRayLength = 30;

// A house-sized scene: a meshed floor, a grid of pillars and crates, balls, and bodies at rest.
struct House {
    // The core must stay declared before the two references, since members are initialised in this
    // order and both are bound through it.
    test::WorldCore core{{.services = app::service::Physics}};
    Engine& engine = core.engine();
    PhysicsWorld& world = core.Service<PhysicsWorld>();
    std::vector<vec3> from, dir;

    House() {
        Scene& scene = engine.scene();
        std::vector<vec3> v;
        std::vector<int> t;
        constexpr int kCells = 20;
        // 21 by 21 vertices, 2 m apart, from -20 to 20 on both axes, stored row by row along x.
        for (int z = 0; z <= kCells; ++z)
            for (int x = 0; x <= kCells; ++x) v.push_back({x * 2.0f - 20, 0, z * 2.0f - 20});
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x) {
                // The corners of one cell, a row being 21 vertices long: cell (0, 0) has a = 0, b
                // = 1, c = 21, d = 22. Both triangles, a c d and a d b, are wound so that their
                // normals point up.
                const int a = z * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
                t.insert(t.end(), {a, c, d, a, d, b});
            }
        scene.CreateObject("Floor").AddComponent<MeshCollider>()->SetMesh(v, t);
        // Pillars, balls, crates and rays draw from this one generator in turn, so adding or
        // moving a draw changes everything placed after it.
        Random& random = engine.random();
        for (int i = 0; i < 400; ++i) {
            GameObject& go = scene.CreateObject("Pillar");
            go.transform().SetPosition({random.Range(-19.0f, 19.0f), 1.5f, random.Range(-19.0f, 19.0f)});
            go.transform().SetEulerAngles({0, random.Range(0.0f, 90.0f), 0});
            go.AddComponent<BoxCollider>()->SetSize({0.4f, 3, random.Range(0.2f, 3.0f)});
            if (i % 10 == 0) go.SetLayer(layer::NotObstacle);
        }
        for (int i = 0; i < 60; ++i) {
            GameObject& go = scene.CreateObject("Ball");
            go.transform().SetPosition({random.Range(-19.0f, 19.0f), 0.3f, random.Range(-19.0f, 19.0f)});
            go.AddComponent<SphereCollider>()->SetRadius(0.3f);
        }
        for (int i = 0; i < 40; ++i) {
            GameObject& go = scene.CreateObject("Crate");
            // Each crate starts 0.6 m above the last and is 0.5 m high, so no two overlap at the
            // start wherever x and z fall; the lowest, its underside at 3.75 m, clears the 3 m
            // pillars.
            go.transform().SetPosition({random.Range(-18.0f, 18.0f), 4 + 0.6f * i, random.Range(-18.0f, 18.0f)});
            go.AddComponent<BoxCollider>()->SetSize(vec3(0.5f));
            go.AddComponent<Rigidbody>();
        }
        for (int i = 0; i < 5 * 50; ++i) {  // five seconds: the crates come to rest
            core.Step(0.02);
        }
        // The rays are drawn once, here, so that both ray benchmarks cast the same ones. A
        // direction is a unit vector in the plane plus some y, so it is not quite of unit length.
        for (int i = 0; i < kRays; ++i) {
            from.push_back({random.Range(-18.0f, 18.0f), random.Range(0.5f, 2.0f), random.Range(-18.0f, 18.0f)});
            const float a = random.Range(0.0f, 6.2831853f);
            dir.push_back({std::cos(a), random.Range(-0.3f, 0.1f), std::sin(a)});
        }
    }
};

// Built on the first call, before the caller's timed loop, and then shared by the benchmarks here:
// what one leaves changed, such as the crates BM_Step pushes, the next one finds.
House& TheHouse() {
    static House house;
    return house;
}

void BM_Raycast_Ours(benchmark::State& state) {
    House& h = TheHouse();
    RaycastHit hit;
    long hits = 0, allocations = 0;
    for (auto _ : state) {
        const long before = test::Allocations();
        for (int i = 0; i < kRays; ++i) hits += h.world.Raycast(h.from[i], h.dir[i], hit, kRayLength);
        allocations += test::Allocations() - before;
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
    state.counters["hits/ray"] = double(hits) / double(state.iterations() * kRays);
    state.counters["allocs/ray"] = double(allocations) / double(state.iterations() * kRays);
}
BENCHMARK(BM_Raycast_Ours)->Unit(benchmark::kMicrosecond);

void BM_Raycast_BareBullet(benchmark::State& state) {
    House& h = TheHouse();
    btDiscreteDynamicsWorld& native = h.world.Native();
    long hits = 0, allocations = 0;
    for (auto _ : state) {
        const long before = test::Allocations();
        for (int i = 0; i < kRays; ++i) {
            // Bullet takes two end points, so the direction is normalised first to make the
            // segment exactly kRayLength long.
            const vec3 d = glm::normalize(h.dir[i]) * kRayLength;
            const btVector3 a(h.from[i].x, h.from[i].y, h.from[i].z), b = a + btVector3(d.x, d.y, d.z);
            // A new callback for each ray: it keeps the closest hit so far, and a reused one would
            // carry the last ray's hit into the next.
            btCollisionWorld::ClosestRayResultCallback cb(a, b);
            native.rayTest(a, b, cb);
            hits += cb.hasHit();
            benchmark::DoNotOptimize(cb.m_hitPointWorld);
        }
        allocations += test::Allocations() - before;
    }
    state.SetItemsProcessed(state.iterations() * kRays);
    state.counters["hits/ray"] = double(hits) / double(state.iterations() * kRays);
    state.counters["allocs/ray"] = double(allocations) / double(state.iterations() * kRays);
}
BENCHMARK(BM_Raycast_BareBullet)->Unit(benchmark::kMicrosecond);

void BM_ControllerMove(benchmark::State& state) {  // through the pillars
    House& h = TheHouse();
    // A new object each run, because WalkController destroys it at the end.
    GameObject& go = h.engine.scene().CreateObject("Player");
    go.transform().SetPosition({0, 1.1f, 0});
    bench::WalkController(state, h.engine, h.core.clock(), *go.AddComponent<CharacterController>());
}
BENCHMARK(BM_ControllerMove)->Unit(benchmark::kMicrosecond);

void BM_CapsuleSweep_BareBullet(benchmark::State& state) {
    // Bullet's capsule height leaves out the round ends: 1 m and two radii of 0.5 m make 2 m, so
    // from a centre at 1.1 m the sweep starts 0.1 m above the floor.
    bench::SweepCapsule(state, TheHouse().world, 0.5f, 1, {0, 1.1f, 0});
}
BENCHMARK(BM_CapsuleSweep_BareBullet)->Unit(benchmark::kMicrosecond);

void BM_Step(benchmark::State& state) {
    House& h = TheHouse();
    // A few crates kept moving, so the step has contacts to track.
    std::vector<Rigidbody*> crates = h.engine.scene().FindObjectsOfType<Rigidbody>();
    long steps = 0, allocations = 0;
    for (auto _ : state) {
        // Every 50 steps, a second of simulated time, beginning with the first, each eighth crate
        // gets an upward push: 5 of the 40. The push is timed but stays out of the allocation
        // count.
        if (steps % 50 == 0)
            for (size_t i = 0; i < crates.size(); i += 8) crates[i]->AddForce({0, 3, 0}, ForceMode::VelocityChange);
        const long before = test::Allocations();
        // Steps the physics world directly, without the rest of an engine frame.
        h.world.FixedStep(0.02f);
        allocations += test::Allocations() - before;
        ++steps;
    }
    state.counters["allocs/step"] = double(allocations) / double(steps);
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Each pair does equal work per iteration, 1,000 rays against 1,000 or one move against one
    // sweep, so their times can be divided as they are.
    return bench::RunWithRatios(
        argc, argv,
        {{"ray casts: ours / bare Bullet rayTest", {"BM_Raycast_Ours", BM_Raycast_Ours},
          {"BM_Raycast_BareBullet", BM_Raycast_BareBullet}, 1.1, 8},
         {"character controller move / bare capsule sweep", {"BM_ControllerMove", BM_ControllerMove},
          {"BM_CapsuleSweep_BareBullet", BM_CapsuleSweep_BareBullet}}});
}

// controller_bench: a character controller walking in the house: the static colliders of the game scene
// ("ExperimentScene") as one triangle mesh, in a physics world of its own, the controller walking a circle from the
// player's start and sliding along what it meets; beside one bare capsule sweep of Bullet's in the same world.
// Goal: a move at most 5 µs, no allocation.
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "ControllerWalk.h"
#include "RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/WorldCore.h"

using namespace ovelka;

namespace {

const vec3 kStart{0, 0.05f + 0.9f + 0.1f, -3};  // the player's start, the capsule's centre a little above the floor

// The triangles of every static collider of the house, as the scene builds them.
std::vector<vec3> HouseTriangles() {
    std::vector<vec3> triangles;
    test::WorldCore house;
    if (house.LoadFile("scenes/ExperimentScene.json"))
        for (Collider* c : house.scene().FindObjectsOfType<Collider>())
            if (c->IsStaticGeometry()) c->AppendTriangles(triangles);
    return triangles;
}

struct House {
    std::vector<vec3> triangles = HouseTriangles();
    test::WorldCore core{{.services = app::service::Physics}};
    Engine& engine = core.engine();
    PhysicsWorld& world = core.Service<PhysicsWorld>();

    House() {
        std::vector<int> indices(triangles.size());
        std::iota(indices.begin(), indices.end(), 0);
        engine.scene().CreateObject("House").AddComponent<MeshCollider>()->SetMesh(triangles, indices);
        core.clock().Advance(0.02);
        engine.Frame();
    }
};

House& TheHouse() {
    static House house;
    return house;
}

void BM_ControllerMoveInHouse(benchmark::State& state) {
    House& h = TheHouse();
    if (h.triangles.empty()) return state.SkipWithError("the house scene did not load");
    GameObject& go = h.engine.scene().CreateObject("Player");
    go.transform().SetPosition(kStart);
    auto* c = go.AddComponent<CharacterController>();
    c->SetRadius(0.35f);
    c->SetHeight(1.8f);
    state.counters["triangles"] = double(h.triangles.size() / 3);
    bench::WalkController(state, h.engine, h.core.clock(), *c);
}
BENCHMARK(BM_ControllerMoveInHouse)->Unit(benchmark::kMicrosecond);

void BM_CapsuleSweepInHouse_BareBullet(benchmark::State& state) {
    bench::SweepCapsule(state, TheHouse().world, 0.35f, 1.1f, kStart);
}
BENCHMARK(BM_CapsuleSweepInHouse_BareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"character controller move in the house / bare capsule sweep",
                                  {"BM_ControllerMoveInHouse", BM_ControllerMoveInHouse},
                                  {"BM_CapsuleSweepInHouse_BareBullet", BM_CapsuleSweepInHouse_BareBullet}}});
}

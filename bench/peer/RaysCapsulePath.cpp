// peer_rays_capsule_path FRAMES: our side of bench/peer/rays-capsule-path (scripts/bench --peer). The same room:
// a 32 m floor and 64 pillars in a grid; then FRAMES frames of 100 ray casts in a turning fan, one character
// controller move along a circle and one path query across the floor's navigation mesh, as the Godot project's frame.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "HeadlessOptions.h"
#include "platform/core/Engine.h"
#include "platform/nav/BoxGeometry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"

using namespace ovelka;

namespace {

constexpr int kRays = 100;
constexpr double kFrame = 1.0 / 60;

struct Room {
    ManualClock clock;
    Engine engine{clock, bench::HeadlessOptions((std::filesystem::temp_directory_path() / "ovelka-peer").string())};
    PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
    NavSystem& nav = engine.AddSystem(std::make_unique<NavSystem>(engine));
    CharacterController* player = nullptr;
    NavMeshAgent* agent = nullptr;

    void Box(vec3 centre, vec3 size) {
        GameObject& go = engine.scene().CreateObject("Box");
        go.transform().SetPosition(centre);
        go.AddComponent<BoxCollider>()->SetSize(size);
        go.AddComponent<test::TestBox>()->size = size;
    }

    Room() {
        RegisterNavTypes();
        TypeRegistry::Get().Register<test::TestBox>("TestBox");
        Box({0, -0.5f, 0}, {32, 1, 32});
        for (int i = 0; i < 64; ++i) Box({float(i % 8) * 4 - 14, 1, float(i / 8) * 4 - 14}, {1, 2, 1});
        GameObject& p = engine.scene().CreateObject("Player");
        p.transform().SetPosition({0, 0.9f, 0});
        player = p.AddComponent<CharacterController>();
        engine.scene().CreateObject("Navigation").AddComponent<NavMeshSurface>();
        agent = engine.scene().CreateObject("Agent").AddComponent<NavMeshAgent>();
        Step();  // the surface builds its mesh
    }

    void Step() {
        clock.Advance(kFrame);
        engine.Frame();
    }

    // One frame's work, then the engine's frame; false when a ray or the path found nothing.
    bool Frame(int frame) {
        int hits = 0;
        RaycastHit hit;
        for (int i = 0; i < kRays; ++i) {
            const float a = 6.2831853f * float(i) / kRays + float(frame) * 0.01f;
            hits += world.Raycast({0, 1, 0}, {std::cos(a), 0, std::sin(a)}, hit, 30);
        }
        const float t = float(frame) * 0.02f;
        player->Move(vec3(std::cos(t), -1, std::sin(t)) * 3.0f * float(kFrame));
        agent->Warp({-15.5f, 0, -15.5f});
        const bool path = agent->SetDestination({15.5f, 0, 15.5f - float(frame % 31)});
        Step();
        return hits > 0 && path;
    }
};

}  // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    const long frames = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 2 || *end != '\0' || frames < 0 || frames > 1000000) {
        std::fprintf(stderr, "usage: peer_rays_capsule_path FRAMES (0 to 1000000)\n");
        return 2;
    }
    Room room;
    for (long f = 0; f < frames; ++f)
        if (!room.Frame(int(f))) {
            std::fprintf(stderr, "peer_rays_capsule_path: frame %ld: no ray hit or no path\n", f);
            return 1;
        }
    return 0;
}

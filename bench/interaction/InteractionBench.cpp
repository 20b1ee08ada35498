// interaction_bench: the interaction controller's look check of a frame while the player turns on the spot in a room
// with a ring of 50 interactables at arm's length, so that the target keeps changing (hints fading in and out),
// beside a bare closest-hit Bullet ray along the same view. Goal: at most 1.2 times the bare ray, no allocation per
// frame.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>
#include <string_view>

#include "support/AllocationCounter.h"
#include "RatioReporter.h"
#include "interaction/InteractionController.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/CameraLook.h"
#include "support/WorldCore.h"

namespace ovelka {
namespace {

constexpr int kInteractables = 50;
constexpr float kRingRadius = 2.2f;  // within the controller's 3 m reach; the walls are beyond it

// The room's objects, for WorldCore::Load.
std::string RoomObjects() {
    std::string objects = R"(
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Input", "components": [
            {"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"}, {"type": "InputManager"}]},
        {"name": "SoundManager", "components": [{"type": "AudioSource"},
            {"type": "SoundManager", "soundEffectData": "audio/SoundEffectsData.json"}]},
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [12, 1, 12]}]},
        {"name": "Wall N", "position": [0, 1.5, 5], "components": [{"type": "BoxCollider", "size": [12, 3, 0.2]}]},
        {"name": "Wall S", "position": [0, 1.5, -5], "components": [{"type": "BoxCollider", "size": [12, 3, 0.2]}]},
        {"name": "Wall E", "position": [5, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 3, 12]}]},
        {"name": "Wall W", "position": [-5, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 3, 12]}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
        {"name": "Player", "position": [0, 1.08, 0], "components": [
            {"type": "CharacterController"}, {"type": "AudioSource", "playOnAwake": false},
            {"type": "MovementController"}, {"type": "Inventory"},
            {"type": "InteractionController", "_interactionText": {"ref": "Hint"}}],
         "children": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0.6, 0],
                       "components": [{"type": "Camera"}, {"type": "AudioListener"}]}]})";
    for (int i = 0; i < kInteractables; ++i) {
        const float a = 6.2831853f * float(i) / kInteractables;
        objects += ",\n{\"name\": \"Thing " + std::to_string(i) + "\", \"position\": [" +
                   std::to_string(kRingRadius * std::sin(a)) + ", 1.68, " + std::to_string(kRingRadius * std::cos(a)) +
                   R"(], "components": [{"type": "BoxCollider", "size": [0.18, 0.4, 0.18]}, {"type": "Outline"},
                   {"type": "InteractionBase", "_isInteractable": true, "_interactionDescription": "A thing"}]})";
    }
    return objects;
}

struct Room : test::WorldCore {
    InteractionController* controller = nullptr;
    Transform* camera = nullptr;
    float yaw = 0;

    Room() {
        if (!Load(RoomObjects(), "bench.json")) return;
        GameObject& player = Object("Player");
        controller = player.GetComponent<InteractionController>();
        player.GetComponent<CameraLook>()->SetEnabled(false);  // the bench turns the camera itself
        camera = &Object("Player/Camera").transform();
        for (int i = 0; i < 300; ++i) {  // first frames, a few turns: hints and their tweens have come and gone
            Turn();
            Frames();
        }
    }
    // Whole frames that end the fades the look checks started: outside the bench's loop the tween system never
    // runs, so without them every fade would stay alive and the tween pool would keep growing.
    void Settle() {
        Frames(20);
    }
    // 1.3 degrees a frame, with the view nodding a little, so that the ray meets things and the gaps between them.
    void Turn() {
        yaw += 1.3f;
        camera->SetEulerAngles(vec3(4 * std::sin(yaw * 0.05f), yaw, 0));
    }
};

// The controller's look check after the turn.
struct LookCheck {
    Room& room;
    void operator()() {
        room.Turn();
        room.controller->AttemptInteraction();
    }
};

// One closest-hit ray of the same length along the same view, in bare Bullet.
struct BareRay {
    Room& room;
    btDiscreteDynamicsWorld& bullet = PhysicsWorld::Find(room.engine())->Native();
    void operator()() {
        room.Turn();
        const vec3 o = room.camera->Position(), d = room.camera->Forward() * 3.0f;
        btCollisionWorld::ClosestRayResultCallback hit(btVector3(o.x, o.y, o.z), btVector3(o.x + d.x, o.y + d.y, o.z + d.z));
        bullet.rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
        benchmark::DoNotOptimize(hit.m_collisionObject);
    }
};

template <class F>
void Measure(benchmark::State& state) {
    Room room;
    if (!room.controller) return state.SkipWithError("the room did not load");
    F frame{room};
    long allocations = 0, before = test::Allocations();
    int64_t n = 0;
    for (auto _ : state) {
        frame();
        if (++n % 400 == 0) {
            state.PauseTiming();
            allocations += test::Allocations() - before;
            room.Settle();
            before = test::Allocations();
            state.ResumeTiming();
        }
    }
    allocations += test::Allocations() - before;
    state.counters["allocs/frame"] = double(allocations) / double(std::max<int64_t>(n, 1));
}

void BM_LookCheck(benchmark::State& state) { Measure<LookCheck>(state); }
void BM_BareRay(benchmark::State& state) { Measure<BareRay>(state); }
BENCHMARK(BM_LookCheck);
BENCHMARK(BM_BareRay);

}  // namespace
}  // namespace ovelka

int main(int argc, char** argv) {
    using namespace ovelka;
    return bench::RunWithRatios(
        argc, argv, {{"look check / bare ray", {"BM_LookCheck", BM_LookCheck}, {"BM_BareRay", BM_BareRay}, 1.2}});
}

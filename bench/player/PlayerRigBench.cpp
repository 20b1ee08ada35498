// player_rig_bench: a frame of the rigid-body rig walking and turning on a floor, and a frame of the debug overlay
// watching a moving body, with the services they run on; heap allocations per frame in steady state (goal: 0 for
// the rig, and for the overlay while its numbers stay the same).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "RatioReporter.h"
#include "support/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "player/InputManager.h"
#include "support/WorldCore.h"

namespace ovelka {
namespace {

// The services the rig and the overlay run on, and the objects.
struct World : test::WorldCore {
    input::InputSystem& input = Service<input::InputSystem>();

    explicit World(const std::string& objects)
        : WorldCore({.services = app::service::Input | app::service::Ui | app::service::Physics |
                                 app::service::Tweens}) {
        Service<ui::UiSystem>().SetDrawListWanted(true);  // as in a window: the overlay's text is laid out
        if (!Load(objects, "bench")) std::abort();
    }
};

const char* kPlayer = R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"name": "Player", "position": [0, 1, 0], "components": [
        {"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"}, {"type": "InputManager"},
        {"type": "Rigidbody", "constraints": 112}, {"type": "CapsuleCollider"},
        {"type": "PhysicsFirstPersonController", "_tavimoCameraTarget": {"ref": "CameraRoot"}},
        {"type": "GravityModifier", "_gravityMultiplier": 1}],
     "children": [{"name": "CameraRoot", "position": [0, 1.6, 0]}]})";

// Runs frames, counting the allocations of the timed ones.
template <class Step>
void Run(benchmark::State& state, World& world, Step step) {
    for (int i = 0; i < 120; ++i) {  // warm up: capacities, glyphs, contacts
        step(i);
        world.Frames();
    }
    const long before = test::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        step(int(frames++));
        world.Frames();
    }
    state.counters["allocs/frame"] = double(test::Allocations() - before) / double(std::max<int64_t>(frames, 1));
}

// The rig walks and sprints on a floor while the look sweeps; crouches are left out (each starts a tween).
void BM_RigFrame(benchmark::State& state) {
    World world(kPlayer);
    InputManager& input = *InputManager::Instance();
    Run(state, world, [&](int i) {
        input.SetMoveInputValue({1, 0.5f});
        input.SetSprintInputValue(i % 240 < 120);
        input.SetLookInputValue({float(i % 7) - 3, float(i % 5) - 2});
    });
    const vec3 p = world.Object("Player").transform().Position();
    state.counters["metres"] = double(glm::length(vec2(p.x, p.z)));  // from the start: it did walk
}
BENCHMARK(BM_RigFrame);

// The overlay over the walking rig: the look and the speed change every frame, so lines 0 and 4 are rewritten.
void BM_OverlayChangingFrame(benchmark::State& state) {
    World world(std::string(kPlayer) + R"(, {"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "DebugCanvas", "_rb": {"ref": "Player"}}]})");
    InputManager& input = *InputManager::Instance();
    Run(state, world, [&](int i) {
        input.SetMoveInputValue({1, float(i % 3) * 0.25f});
        input.SetLookInputValue({float(i % 7) - 3, 0});
    });
}
BENCHMARK(BM_OverlayChangingFrame);

// The overlay over a body gliding at a constant speed with a finger held still: no line changes.
void BM_OverlaySteadyFrame(benchmark::State& state) {
    World world(R"({"name": "Input", "components": [
        {"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"}, {"type": "InputManager"}]},
        {"name": "Body", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "DebugCanvas", "_rb": {"ref": "Body"}}]})");
    world.Get<Rigidbody>("Body").SetVelocity({3, 0, 4});
    world.input.Queue({input::InputEvent::Type::TouchDown, 0, 0, vec2(1500, 500)});
    Run(state, world, [](int) {});
}
BENCHMARK(BM_OverlaySteadyFrame);

}  // namespace
}  // namespace ovelka

// No side-by-side ratios: the table, and a failing exit status when a benchmark failed.
int main(int argc, char** argv) { return ovelka::bench::RunWithRatios(argc, argv, {}); }

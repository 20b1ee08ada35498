// movement_bench: a frame of the player walking on a floor while a finger turns the view (input, UI, physics, tweens,
// the movement controller and the touch look), beside the same frame with a bare controller move in place of the
// player's behaviours, and the heap allocations per frame: walking, 0; with a run of a second in every five, the
// stamina bar's showing and hiding and the wait of each refill. Goals: under 5 us a frame, and the player's logic
// adding at most half to the bare frame.
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "RatioReporter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "player/MovementController.h"
#include "support/WorldCore.h"

namespace ovelka {
namespace {

constexpr const char* kSceneTemplate = R"(
    {"name": "Input", "components": [{"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"},
                                     {"type": "InputManager"}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Joystick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "anchoredPosition": [200, 200], "sizeDelta": [300, 300]}, {"type": "Image"}, {"type": "Joystick"}]},
        {"name": "StaminaBar", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
            "anchoredPosition": [0, -50], "sizeDelta": [400, 20]}, {"type": "Slider"}]}]},
    {"name": "Player", "position": [0, 1.08, 0], "components": [
        {"type": "CharacterController"}, {"type": "AudioSource", "playOnAwake": false}, PLAYER],
     "children": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0.6, 0],
                   "components": [{"type": "Camera"}]}]})";

// Moves the controller as the movement controller would, and nothing else.
struct BareMover : Behaviour {
    CharacterController* controller = nullptr;
    void Start() override { controller = GetComponent<CharacterController>(); }
    void Update() override { controller->Move(vec3(0, -1, 1) * engine().time().DeltaTime()); }
};

// The scene with the player's own behaviours: the movement controller and the touch look, or the bare move alone.
std::string Scene(bool rig) {
    std::string text = kSceneTemplate;
    const std::string player = rig ? R"({"type": "CameraLook"},
        {"type": "MovementController", "m_Joystick": {"ref": "Joystick"}, "_staminaBar": {"ref": "StaminaBar"}})"
                                   : R"({"type": "BareMover"})";
    text.replace(text.find("PLAYER"), 6, player);
    return text;
}

// A frame of the whole scene (input, UI, physics, tweens, the player) while W is held and a finger sweeps.
void Frames(benchmark::State& state, bool rig) {
    static const bool registered = (TypeRegistry::Get().Register<BareMover>("BareMover"), true);
    (void)registered;
    using namespace app::service;
    test::WorldCore world({.services = Input | Ui | Physics | Tweens});
    // As in a window: the UI's draw list is built each frame.
    world.Service<ui::UiSystem>().SetDrawListWanted(true);
    auto& input = world.Service<input::InputSystem>();
    if (const std::string error = world.LoadError(Scene(rig), "bench"); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* player = world.Object("Player").GetComponent<MovementController>();

    using T = input::InputEvent::Type;
    input.Queue({T::KeyDown, uint8_t(input::Key::W), 0, vec2(0)});
    input.Queue({T::TouchDown, 0, 0, vec2(1000, 500)});
    int frame = 0;
    auto step = [&] {
        // Arg 1: runs for a second in every five. The finger sweeps back and forth.
        if (player) player->SetInput_Sprint(state.range(0) == 1 && frame % 300 < 60);
        input.Queue({T::TouchMove, 0, 0, vec2(1000.0f + float(frame % 120 < 60 ? frame % 60 : 60 - frame % 60), 500)});
        ++frame;
        world.Frames();
    };
    for (int i = 0; i < 600; ++i) step();  // warm up: capacities, the first refill
    const long before = test::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocs/frame"] = double(test::Allocations() - before) / double(std::max<int64_t>(frames, 1));
}

void BM_PlayerFrame(benchmark::State& state) { Frames(state, true); }

// The controller's move alone, as the bare frame makes it (put back every 1,000 moves to stay on the floor).
void BM_ControllerMove(benchmark::State& state) {
    test::WorldCore world({.services = app::service::Physics});
    auto& floor = world.scene().CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    auto& body = world.scene().CreateObject("Body");
    body.transform().SetPosition({0, 1.08f, 0});
    auto* controller = body.AddComponent<CharacterController>();
    world.Frames();
    int moves = 0;
    for (auto _ : state) {
        controller->Move(vec3(0, -1, 1) / 60.0f);
        if (++moves % 1000 == 0) body.transform().SetPosition({0, 1.08f, 0});
    }
}
BENCHMARK(BM_ControllerMove);
void BM_BareControllerFrame(benchmark::State& state) { Frames(state, false); }

BENCHMARK(BM_PlayerFrame)->ArgName("sprints")->Arg(0)->Arg(1);

BENCHMARK(BM_BareControllerFrame)->ArgName("sprints")->Arg(0)->Arg(1);

}  // namespace
}  // namespace ovelka

int main(int argc, char** argv) {
    using namespace ovelka;
    using bench::Workload;
    std::vector<ovelka::bench::Ratio> ratios;
    for (int64_t sprints : {0, 1})
        ratios.push_back({"player rig frame / bare controller frame, sprints " + std::to_string(sprints),
                          Workload{"BM_PlayerFrame", BM_PlayerFrame, {sprints}},
                          Workload{"BM_BareControllerFrame", BM_BareControllerFrame, {sprints}}, 1.5});
    return ovelka::bench::RunWithRatios(argc, argv, ratios);
}

// ui_bench: the cost of the input step with the game's action map, and of the UI's input and present steps with a
// screen full of widgets, per frame; and the heap allocations per frame in steady state (goal: 0). Pairs: a busy UI
// frame keeping its draw list where nothing changed against one refilling it every frame, at rest and changing; and
// a SettingsScene frame (every service, as the window has it) with a text changing every frame against one idle.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "RatioReporter.h"
#include "support/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/input/InputAction.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/WorldCore.h"

namespace ovelka {
namespace {

struct Listener : Behaviour {
    vec2 move{0}, look{0};
    int crouches = 0;
    void OnMove(const input::InputValue& v) { move = v.Get<vec2>(); }
    void OnLook(vec2 v) { look = v; }
    void OnCrouch() { ++crouches; }
    static void Reflect(TypeBuilder<Listener>& t) {
        t.Method("OnMove", &Listener::OnMove).Method("OnLook", &Listener::OnLook).Method("OnCrouch", &Listener::OnCrouch);
    }
};

struct World : test::WorldCore {
    input::InputSystem& input = Service<input::InputSystem>();
    ui::UiSystem& ui = Service<ui::UiSystem>();

    explicit World(const std::string& objects)
        : WorldCore({.services = app::service::Input | app::service::Ui}) {
        static const bool registered = (TypeRegistry::Get().Register<Listener>("BenchListener"), true);
        (void)registered;
        ui.SetDrawListWanted(true);  // as in a window: the present step fills the draw list
        if (!Load(objects, "bench")) std::abort();
    }
};

// Runs frames, counting the allocations of the timed ones.
template <class Step>
void Run(benchmark::State& state, World& world, Step step) {
    for (int i = 0; i < 120; ++i) {  // warm up: caches, glyphs, capacities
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

void BM_InputFrame(benchmark::State& state) {
    World world(R"({"name": "Player", "components": [
        {"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"}, {"type": "BenchListener"}]})");
    world.input.Queue({input::InputEvent::Type::GamepadAdded, 0, 0, vec2(0)});
    world.input.Queue({input::InputEvent::Type::TouchDown, 0, 0, vec2(1500, 500)});
    using T = input::InputEvent::Type;
    Run(state, world, [&](int i) {
        const bool down = i % 20 < 10;
        world.input.Queue({down ? T::KeyDown : T::KeyUp, uint8_t(input::Key::W), 0, vec2(0)});
        world.input.Queue({down ? T::KeyDown : T::KeyUp, uint8_t(input::Key::LeftCtrl), 0, vec2(0)});
        world.input.Queue({T::MouseMove, 0, 0, vec2(float(i % 7) - 3, 1)});
        world.input.Queue({T::GamepadAxis, uint8_t(input::GamepadAxis::RightX), 0, vec2(float(i % 10) / 10, 0)});
        world.input.Queue({T::TouchMove, 0, 0, vec2(1500.0f + float(i % 50), 500)});
    });
}
BENCHMARK(BM_InputFrame);

// A canvas like the game's: 40 texts, 40 images, 10 buttons and a joystick, as the window has it (a draw list
// wanted). Changing (first argument 1): the texts' opacity fades every frame (painted over the kept vertices, but
// where it reaches 0 or leaves it) and a finger drags across the joystick and the buttons. At rest (0): nothing
// changes, the draw list is kept. Refilled (second argument 1): the draw list is marked stale before every frame, so
// that it is filled every frame whatever changed.
void BM_UiFrame(benchmark::State& state) {
    const bool changing = state.range(0) != 0, refilled = state.range(1) != 0;
    std::string children;
    for (int i = 0; i < 40; ++i) {
        const std::string y = std::to_string(1000 - i * 24);
        children += R"({"name": "Text)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [500, )" + y +
                    R"x(], "sizeDelta": [900, 40]}, {"type": "Text", "fontSize": 24, "text": "Player Velocity: 4.25 Look Input: (1.00, 1.00, 0.00)"}]},)x";
        children += R"({"name": "Image)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [1400, )" + y +
                    R"(], "sizeDelta": [200, 20]}, {"type": "Image", "shape": ")" + (i % 2 ? "Circle" : "RoundedRectangle") + R"("}]},)";
    }
    for (int i = 0; i < 10; ++i)
        children += R"({"name": "Button)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [)" +
                    std::to_string(100 + i * 180) + R"(, 100], "sizeDelta": [160, 80]}, {"type": "Image"}, {"type": "Button"}]},)";
    children += R"({"name": "Joystick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300], "sizeDelta": [300, 300]}, {"type": "Image", "shape": "Circle"}, {"type": "Joystick"}]})";
    World world(R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children + "]}");
    world.ui.SetDrawListWanted(true);
    std::vector<ui::Text*> texts;
    for (int i = 0; i < 40; ++i)
        texts.push_back(&world.Get<ui::Text>("Canvas/Text" + std::to_string(i)));
    using T = input::InputEvent::Type;
    if (changing) {
        world.input.Queue({T::TouchDown, 0, 0, vec2(300, 300)});
        world.input.Queue({T::TouchDown, 0, 1, vec2(100, 100)});
    }
    const uint64_t rebuildsBefore = world.ui.DrawListRebuilds(), recoloursBefore = world.ui.DrawListRecolors();
    Run(state, world, [&](int i) {
        if (refilled) world.ui.SetDrawListWanted(true);
        if (!changing) return;
        for (ui::Text* t : texts) t->SetOpacity(float(i % 60) / 60);
        world.input.Queue({T::TouchMove, 0, 0, vec2(300.0f + float(i % 100), 300)});
        world.input.Queue({T::TouchMove, 0, 1, vec2(100.0f + float(i % 1800), 100)});
    });
    state.counters["vertices"] = double(world.ui.GetDrawList().vertices.size());
    state.counters["rebuilds"] = double(world.ui.DrawListRebuilds() - rebuildsBefore);
    state.counters["recolours"] = double(world.ui.DrawListRecolors() - recoloursBefore);
}
BENCHMARK(BM_UiFrame)->ArgNames({"changing", "refilled"})->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1});

// The settings page with every service, its draw list wanted, after two seconds: idle (argument 0), or with the
// quality note's text changing every frame (1).
void BM_SettingsFrame(benchmark::State& state) {
    const bool changing = state.range(0) != 0;
    test::WorldCore world;
    world.Service<ui::UiSystem>().SetDrawListWanted(true);
    if (!world.LoadFile("scenes/SettingsScene.json")) return state.SkipWithError("the SettingsScene did not load");
    world.Seconds(2);
    auto& note = world.Get<ui::Text>("Menu/Quality Note");
    char text[64];
    int64_t frame = 0;
    const long before = test::Allocations();
    for (auto _ : state) {
        if (changing) {
            std::snprintf(text, sizeof text, "Frame %lld", static_cast<long long>(frame++ % 1000));
            note.SetText(text);
        }
        world.Frames();
    }
    state.counters["allocs/frame"] = double(test::Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_SettingsFrame)->ArgName("changing")->Arg(0)->Arg(1);

}  // namespace
}  // namespace ovelka

int main(int argc, char** argv) {
    using namespace ovelka;
    return bench::RunWithRatios(
        argc, argv,
        {{"busy UI frame changing, draw list kept / refilled every frame", {"BM_UiFrame", BM_UiFrame, {1, 0}},
          {"BM_UiFrame", BM_UiFrame, {1, 1}}},
         {"busy UI frame at rest, draw list kept / refilled every frame", {"BM_UiFrame", BM_UiFrame, {0, 0}},
          {"BM_UiFrame", BM_UiFrame, {0, 1}}},
         {"SettingsScene frame, a text changing every frame / idle", {"BM_SettingsFrame", BM_SettingsFrame, {1}},
          {"BM_SettingsFrame", BM_SettingsFrame, {0}}}});
}

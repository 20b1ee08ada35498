// InteractionFixture.h: an engine on a manual clock at 60 frames per second with input, UI, physics, tweens and the
// loopback audio, and a small room for the interactables: a floor, the input manager, the sound manager, a canvas
// with the hint line, and the player (movement controller, inventory, interaction controller) whose camera stands at
// (0, 1.68, 0) looking along +Z. Tests add their objects and aim the camera.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/InteractionController.h"
#include "interaction/InteractionTypes.h"
#include "interaction/Inventory.h"
#include "interaction/PickupItem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/controls/ControlsTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderTypes.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "player/CameraLook.h"
#include "player/MovementController.h"
#include "player/PlayerTypes.h"

namespace ovelka::test {

inline const vec3 kEye{0, 1.68f, 0};  // the camera's world position

class InteractionTest : public testing::Test {
public:
    static EngineOptions Options() {
        EngineOptions o;
        o.settingsDir = testing::TempDir();
        o.headless = true;
        return o;
    }
    InteractionTest() : engine(clock, Options()) {
        input::RegisterInputTypes();
        ui::RegisterUiTypes();
        controls::RegisterControlsTypes();
        RegisterPhysicsTypes();
        RegisterAudioTypes();
        render::RegisterRenderTypes();
        RegisterPlayerTypes();
        RegisterGameTypes();
        RegisterInteractionTypes();
        input = &engine.AddSystem(std::make_unique<input::InputSystem>(engine));
        engine.AddSystem(std::make_unique<ui::UiSystem>(engine));
        physics = &engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
        engine.AddSystem(std::make_unique<tween::TweenSystem>(engine));
        audio = &engine.AddSystem(std::make_unique<AudioSystem>(engine, AudioOptions{}));
        engine.log().AddSink(log);
    }

    // Warnings and errors are faults, unless a test names the ones it expects.
    void TearDown() override {
        for (const LogLine& line : log->Lines()) {
            if (line.level == LogLevel::Info) continue;
            if (std::erase(expectedWarnings, line.text)) continue;
            ADD_FAILURE() << LevelName(line.level) << ": " << line.text;
        }
        EXPECT_TRUE(expectedWarnings.empty()) << "expected warning not logged: " << expectedWarnings.front();
    }

    // objects: more scene objects, each starting with a comma. controller: extra InteractionController fields.
    void Load(const std::string& objects, const std::string& controller = "") {
        const std::string scene = R"({"objects": [
            {"name": "Input", "components": [
                {"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"}, {"type": "InputManager"}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "SoundManager", "components": [{"type": "AudioSource"},
                {"type": "SoundManager", "soundEffectData": "audio/SoundEffectsData.json"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
            {"name": "Player", "position": [0, 1.08, 0], "components": [
                {"type": "CharacterController"}, {"type": "AudioSource", "playOnAwake": false},
                {"type": "MovementController"}, {"type": "Inventory"},
                {"type": "InteractionController", "_interactionText": {"ref": "Hint"})" + controller + R"(}],
             "children": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0.6, 0],
                           "components": [{"type": "Camera"}, {"type": "AudioListener"}]}]})" +
                                  objects + "]}";
        ASSERT_EQ(scenefile::ReadText(engine.scene(), scene, "interaction.json", engine.AssetDir()), "");
        engine.scene().CommitBatch();
        camera = &engine.scene().Find("Player/Camera")->transform();
        // The touch look would put the camera's pitch back after every frame: tests aim the camera themselves.
        Get<CameraLook>("Player").SetEnabled(false);
        Frame();
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(1.0 / 60);
            engine.Frame();
        }
    }
    void Seconds(double seconds) { Frame(int(seconds * 60 + 0.5)); }

    // Turns the camera to look at a world point; the next frame's look check sees it.
    void LookAt(vec3 point) { camera->LookAt(point); }
    // Presses E for one frame; the interaction happens in that frame.
    void Interact() {
        input->Queue({input::InputEvent::Type::KeyDown, uint8_t(input::Key::E)});
        Frame();
        input->Queue({input::InputEvent::Type::KeyUp, uint8_t(input::Key::E)});
        Frame();
    }

    template <class T>
    T& Get(const char* path) {
        GameObject* go = engine.scene().Find(path);
        if (!go) ADD_FAILURE() << "no object " << path;
        T* c = go ? go->GetComponent<T>() : nullptr;
        if (!c) throw std::runtime_error(std::string("no component on ") + path);
        return *c;
    }
    GameObject& Object(const char* path) {
        GameObject* go = engine.scene().Find(path);
        if (!go) throw std::runtime_error(std::string("no object ") + path);
        return *go;
    }
    InteractionController& Controller() { return Get<InteractionController>("Player"); }
    Inventory& Hand() { return Get<Inventory>("Player"); }
    ui::Text& Hint() { return Get<ui::Text>("Canvas/Hint"); }

    // Info lines with this text, so far.
    int Count(const std::string& text) const {
        int n = 0;
        for (const LogLine& l : log->Lines()) n += l.text == text;
        return n;
    }
    // The sound effects played so far, by clip file stem ("DoorOpen"), with where they sounded.
    struct Played {
        std::string effect;
        vec3 at;
        double gameTime;
    };
    std::vector<Played> Effects() const {
        std::vector<Played> out;
        for (const PlayRecord& r : audio->PlayLog()) {
            if (r.objectName != "SoundManager") continue;
            const size_t slash = r.clip.rfind('/'), dot = r.clip.rfind('.');
            out.push_back({r.clip.substr(slash + 1, dot - slash - 1), r.position, r.gameTime});
        }
        return out;
    }
    std::vector<std::string> EffectNames() const {
        std::vector<std::string> out;
        for (auto& p : Effects()) out.push_back(p.effect);
        return out;
    }

    ManualClock clock;
    Engine engine;
    input::InputSystem* input = nullptr;
    PhysicsWorld* physics = nullptr;
    AudioSystem* audio = nullptr;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    std::vector<std::string> expectedWarnings;
    Transform* camera = nullptr;
};

// The fixture outside a TEST_F, for tables of cases that each need a fresh room: call TearDown at the end.
struct InteractionWorld : InteractionTest {
    void TestBody() override {}
};

// A box of the given size with a collider, at a position, with the components given (each starting with a comma).
inline std::string Box(const std::string& name, vec3 at, vec3 size, const std::string& components = "",
                       const std::string& extra = "") {
    auto v = [](vec3 p) {
        return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
    };
    return R"(, {"name": ")" + name + R"(", "position": )" + v(at) + extra +
           R"(, "components": [{"type": "BoxCollider", "size": )" + v(size) + "}" + components + "]}";
}

}  // namespace ovelka::test

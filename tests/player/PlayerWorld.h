// PlayerWorld.h: a headless engine on a manual clock with the services the player's behaviours use (input, UI,
// physics, tweens, in the app's frame order), and a scene read from a few lines of JSON.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SceneLookup.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/input/Controls.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "player/InputManager.h"
#include "player/PlayerTypes.h"

namespace ovelka::test {

// The input manager as a scene has it: a player-input component with the game's action map.
inline const char* kInputComponents =
    R"({"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"}, {"type": "InputManager"})";

struct PlayerWorld {
    static EngineOptions Headless() {
        EngineOptions o;
        o.settingsDir = testing::TempDir();
        o.headless = true;
        return o;
    }

    // objects: the entries of a scene file's "objects" list.
    explicit PlayerWorld(const std::string& objects) {
        input::RegisterInputTypes();
        ui::RegisterUiTypes();
        RegisterPhysicsTypes();
        RegisterPlayerTypes();
        engine.log().AddSink(log);
        const std::string error = scenefile::ReadText(engine.scene(), R"({"objects": [)" + objects + "]}",
                                                      "player-test.json", engine.AssetDir()).Error();
        EXPECT_EQ(error, "");
        engine.scene().CommitBatch();
    }

    void Frame(int count = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(dt);
            engine.Frame();
        }
    }
    // Frames of one physics step each.
    void Steps(int count) { Frame(count, Time::FixedDeltaTime); }
    // A key pressed in one frame and released in the next.
    void Tap(input::Key key) {
        input.Queue({input::InputEvent::Type::KeyDown, uint8_t(key)});
        Frame();
        input.Queue({input::InputEvent::Type::KeyUp, uint8_t(key)});
        Frame();
    }

    GameObject& Object(const char* path) { return ovelka::test::FindObject(engine.scene(), path); }
    template <class T>
    T& Get(const char* path) {
        return ovelka::test::FindComponent<T>(engine.scene(), path);
    }
    InputManager& Manager() {
        EXPECT_TRUE(InputManager::Instance());
        return *InputManager::Instance();
    }

    ManualClock clock;
    Engine engine{clock, Headless()};
    input::InputSystem& input = engine.AddSystem(std::make_unique<input::InputSystem>(engine));
    ui::UiSystem& ui = engine.AddSystem(std::make_unique<ui::UiSystem>(engine));
    PhysicsWorld& physics = engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
    tween::TweenSystem& tweens = engine.AddSystem(std::make_unique<tween::TweenSystem>(engine));
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
};

// Angles of a rotation's forward axis, in degrees: the yaw about Y (from +Z toward +X) and the pitch (down positive).
inline float YawOf(quat q) {
    const vec3 f = q * axis::Forward;
    return glm::degrees(std::atan2(f.x, f.z));
}
inline float PitchOf(quat q) {
    const vec3 f = q * axis::Forward;
    return glm::degrees(std::asin(glm::clamp(-f.y, -1.0f, 1.0f)));
}

}  // namespace ovelka::test

// PlayerWorld.h: a test world on a scene of a few lines of JSON, stepped in frames or physics steps.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/input/Controls.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UiSystem.h"
#include "player/InputManager.h"
#include "support/World.h"

namespace ovelka::test {

// The input manager as a scene has it: a player-input component with the game's action map.
inline const char* kInputComponents =
    R"({"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"}, {"type": "InputManager"})";

// A test world with every service and the objects it is given.
struct PlayerWorld : World {
    // objects: the entries of a scene file's "objects" list.
    explicit PlayerWorld(const std::string& objects) { Load(objects, "player-test.json"); }

    // Frames of one physics step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) Step(Time::FixedDeltaTime);
    }
    // A key pressed in one frame and released in the next.
    void Tap(input::Key key) {
        input.Queue({input::InputEvent::Type::KeyDown, uint8_t(key)});
        Frames();
        input.Queue({input::InputEvent::Type::KeyUp, uint8_t(key)});
        Frames();
    }
    InputManager& Manager() {
        EXPECT_TRUE(InputManager::Instance());
        return *InputManager::Instance();
    }

    input::InputSystem& input = Service<input::InputSystem>();
    ui::UiSystem& ui = Service<ui::UiSystem>();
    PhysicsWorld& physics = Service<PhysicsWorld>();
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

// PlayerFixture.h: a test world with every service, and the player's scene: a floor, the input manager, the on-screen controls (a joystick at the
// bottom left, a sprint button at the bottom right, the stamina bar) and the body with its camera.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/input/Controls.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "player/CameraLook.h"
#include "player/MovementController.h"
#include "support/World.h"

namespace ovelka::test {

constexpr float kDt = 1 / 60.0f;
constexpr float kStandY = 1.08f;  // the body's height standing on the floor: half the capsule and the skin

// What parts of the player's scene a test wants, and the fields it gives the controller and the look.
struct PlayerScene {
    std::string movement;       // extra fields of the MovementController, e.g. R"(, "m_WalkSpeed": 2)"
    std::string look;           // extra fields of the CameraLook
    std::string bodyPosition = "[0, 1.08, 0]";
    bool joystick = true;       // the controller's m_Joystick
    bool camera = true;         // the child with the main camera
    bool eventSystem = true;
    bool floor = true;
    std::string objects;        // more objects, each starting with a comma
};

class PlayerTest : public testing::Test {
protected:
    void Load(const PlayerScene& s = {}) {
        std::string objects = R"({"name": "Input", "components": [
                {"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"}, {"type": "InputManager"}]})";
        if (s.eventSystem) objects += R"(, {"name": "EventSystem", "components": [{"type": "EventSystem"}]})";
        if (s.floor)
            objects += R"(, {"name": "Floor", "position": [0, -0.5, 0],
                "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]})";
        objects += R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Joystick", "components": [)" + Rect("[0, 0]", "[200, 200]", "[300, 300]") +
                   R"(, {"type": "Image"}, {"type": "Joystick"}]},
              {"name": "SprintButton", "components": [)" + Rect("[1, 0]", "[-200, 200]", "[200, 200]") +
                   R"(, {"type": "Image"}, {"type": "TouchButton",
                     "onPress": [{"target": "Player", "component": "MovementController", "method": "Input_Sprint",
                                  "arg": true}],
                     "onRelease": [{"target": "Player", "component": "MovementController", "method": "Input_Sprint",
                                    "arg": false}]}]},
              {"name": "StaminaBar", "components": [)" + Rect("[0.5, 1]", "[0, -50]", "[400, 20]") +
                   R"(, {"type": "Slider", "value": 1}], "active": false}]})";
        objects += R"(, {"name": "Player", "position": )" + s.bodyPosition + R"(, "components": [
                {"type": "CharacterController"}, {"type": "AudioSource", "playOnAwake": false},
                {"type": "CameraLook")" + s.look + R"(},
                {"type": "MovementController", "m_Joystick": )" + (s.joystick ? R"({"ref": "Joystick"})" : "null") +
                   R"(, "_staminaBar": {"ref": "StaminaBar"})" + s.movement + R"(}])";
        if (s.camera)
            objects += R"(, "children": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0.6, 0],
                                           "components": [{"type": "Camera"}, {"type": "AudioListener"}]}])";
        objects += "}" + s.objects;
        ASSERT_TRUE(world.Load(objects, "player.json"));
        body = &world.Object("Player").transform();
        player = body->gameObject().GetComponent<MovementController>();
        look = body->gameObject().GetComponent<CameraLook>();
        controller = body->gameObject().GetComponent<CharacterController>();
        if (s.camera) camera = &world.Object("Player/Camera").transform();
    }

    void Press(input::Key key, bool down) {
        input->Queue({down ? input::InputEvent::Type::KeyDown : input::InputEvent::Type::KeyUp, uint8_t(key)});
    }
    // Presses and releases the crouch key; the crouch toggles in the frame of the press.
    void Crouch() {
        Press(input::Key::LeftCtrl, true);
        world.Frames();
        Press(input::Key::LeftCtrl, false);
    }
    void Touch(input::InputEvent::Type type, int finger, vec2 position = vec2(0)) {
        input->Queue({type, 0, finger, position});
    }

    // The body's horizontal speed over the last frame, measured from its positions.
    float HorizontalSpeedOfFrame() {
        const vec3 before = body->Position();
        world.Frames();
        const vec3 moved = body->Position() - before;
        return glm::length(vec2(moved.x, moved.z)) / kDt;
    }
    float Yaw() const { return WrapAngle(body->EulerAngles().y); }
    GameObject& StaminaBar() { return world.scene().FindObjectOfType<ui::Slider>(true)->gameObject(); }

    static std::string Rect(const std::string& anchor, const std::string& position, const std::string& size) {
        return R"({"type": "RectTransform", "anchorMin": )" + anchor + R"(, "anchorMax": )" + anchor +
               R"(, "pivot": [0.5, 0.5], "anchoredPosition": )" + position + R"(, "sizeDelta": )" + size + "}";
    }

    World world;
    input::InputSystem* input = &world.Service<input::InputSystem>();
    ui::UiSystem* ui = &world.Service<ui::UiSystem>();
    AudioSystem* audio = &world.Service<AudioSystem>();
    Transform* body = nullptr;
    Transform* camera = nullptr;
    MovementController* player = nullptr;
    CameraLook* look = nullptr;
    CharacterController* controller = nullptr;
};

}  // namespace ovelka::test

// InteractionFixture.h: the test world with a small room for the interactables: a floor, the input manager, the sound
// manager, a canvas with the hint line, and the player (movement controller, inventory, interaction controller)
// whose camera stands at (0, 1.68, 0) looking along +Z. Tests add their objects and aim the camera.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/InteractionController.h"
#include "interaction/Inventory.h"
#include "interaction/PickupItem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "player/CameraLook.h"
#include "player/MovementController.h"
#include "support/World.h"

namespace ovelka::test {

inline const vec3 kEye{0, 1.68f, 0};  // the camera's world position

class InteractionTest : public testing::Test {
public:
    // objects: more scene objects, each starting with a comma. controller: extra InteractionController fields.
    void Load(const std::string& objects, const std::string& controller = "") {
        const std::string room = R"(
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Input", "components": [
                {"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"}, {"type": "InputManager"}]},
            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "SoundManager", "components": [{"type": "AudioSource"},
                {"type": "SoundManager", "soundEffectData": "audio/SoundEffectsData.json"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
            {"name": "Player", "position": [0, 1.08, 0], "components": [
                {"type": "CharacterController"}, {"type": "AudioSource", "playOnAwake": false},
                {"type": "MovementController"}, {"type": "Inventory"},
                {"type": "InteractionController", "_interactionText": {"ref": "Hint"})" +
                                 controller + R"(}],
             "children": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0.6, 0],
                           "components": [{"type": "Camera"}, {"type": "AudioListener"}]}]})";
        ASSERT_TRUE(world.Load(room + objects, "interaction.json"));
        camera = &Object("Player/Camera").transform();
        // The touch look would put the camera's pitch back after every frame: tests aim the camera themselves.
        Get<CameraLook>("Player").SetEnabled(false);
        Frame();
    }

    void Frame(int count = 1) { world.Frames(count); }
    void Seconds(double seconds) { world.Seconds(seconds); }

    // Turns the camera to look at a world point; the next frame's look check sees it.
    void LookAt(vec3 point) { camera->LookAt(point); }
    // Presses E for one frame; the interaction happens in that frame.
    void Interact() {
        world.Input("key down e");
        Frame();
        world.Input("key up e");
        Frame();
    }
    // A warning this test expects, once.
    void ExpectWarning(const std::string& text) { world.ExpectLog(LogLevel::Warning, text); }

    template <class T>
    T& Get(std::string_view path) { return world.Get<T>(path); }
    GameObject& Object(std::string_view path) { return world.Object(path); }
    InteractionController& Controller() { return Get<InteractionController>("Player"); }
    Inventory& Hand() { return Get<Inventory>("Player"); }
    ui::Text& Hint() { return Get<ui::Text>("Canvas/Hint"); }

    // Log lines that are exactly this text, so far.
    int Count(const std::string& text) const {
        int n = 0;
        for (const LogLine& l : world.LogLines()) n += l.text == text;
        return n;
    }
    // The sound effects played so far, by clip file stem ("DoorOpen"), with where and when they sounded.
    struct Played {
        std::string effect;
        vec3 at;
        double gameTime;
    };
    std::vector<Played> Effects() {
        std::vector<Played> out;
        for (const PlayRecord& r : world.Plays()) {
            if (r.objectName != "SoundManager") continue;
            const size_t slash = r.clip.rfind('/'), dot = r.clip.rfind('.');
            out.push_back({std::string(r.clip.substr(slash + 1, dot - slash - 1)), r.position, r.gameTime});
        }
        return out;
    }
    std::vector<std::string> EffectNames() {
        std::vector<std::string> out;
        for (auto& p : Effects()) out.push_back(p.effect);
        return out;
    }

    World world;
    Engine& engine = world.engine();
    Transform* camera = nullptr;
};

// The fixture outside a TEST_F, for tables of cases that each need a fresh room.
struct InteractionWorld : InteractionTest {
    void TestBody() override {}
};

// A box of the given size with a collider, at a position, with the components given (each starting with a comma).
inline std::string Box(const std::string& name, vec3 at, vec3 size, const std::string& components = "",
                       const std::string& extra = "") {
    // Appended piece by piece: GCC 12 at -O3 sees a false overlap in chains of string temporaries.
    std::string out;
    auto v = [&out](vec3 p) {
        out += "[";
        out += std::to_string(p.x);
        out += ", ";
        out += std::to_string(p.y);
        out += ", ";
        out += std::to_string(p.z);
        out += "]";
    };
    out += R"(, {"name": ")";
    out += name;
    out += R"(", "position": )";
    v(at);
    out += extra;
    out += R"(, "components": [{"type": "BoxCollider", "size": )";
    v(size);
    out += "}";
    out += components;
    out += "]}";
    return out;
}

}  // namespace ovelka::test

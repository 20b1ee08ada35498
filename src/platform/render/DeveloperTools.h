// DeveloperTools.h: what the developer overlay (F1) controls, with or without a window: whether it is shown, the
// panels and world drawings the game registers, the developer's time scale and the fly camera. The ImGui overlay
// (DeveloperOverlay.h) draws it; headless, the same keys of the input script drive it and its drawings collect in
// the engine's DebugDraw.
//
// Keys: F1 shows and hides the overlay; while it shows, F2 flies the camera, F5 pauses and resumes game time, F6,
// F7 and F8 run it at 0.25, 1 and 4 times. Flying: W A S D move, Q and E go down and up, Shift goes faster, the
// mouse turns the view while the pointer is locked or the right button is held; on a gamepad the left stick moves,
// the right stick turns, the shoulders go down and up. While it flies nothing of the game sees those devices.
#pragma once

#include <array>
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/input/Controls.h"

namespace ovelka {
class DebugDraw;
class Engine;
class GameObject;
namespace input {
class InputSystem;
struct InputEvent;
}  // namespace input
}  // namespace ovelka

namespace ovelka::render {

class Camera;

// A panel's text: rows of a label and a value, written again each frame the overlay shows it. The rows' strings
// keep their capacity from one frame to the next.
class DevPanel {
public:
    struct Row {
        std::string label, value;
    };
    void Clear() { _count = 0; }
    // A row whose value printf's format gives.
    void Add(std::string_view label, const char* format, ...) __attribute__((format(printf, 3, 4)));
    const Row* begin() const { return _rows.data(); }
    const Row* end() const { return _rows.data() + _count; }
    size_t Size() const { return _count; }
    // The value of the first row with this label; null without one.
    const std::string* Value(std::string_view label) const;

private:
    std::vector<Row> _rows;
    size_t _count = 0;
};

class DeveloperTools : public System {
public:
    // Takes its keys from the engine's input system (installed before it), if there is one.
    explicit DeveloperTools(Engine& engine);
    ~DeveloperTools() override;
    DeveloperTools(const DeveloperTools&) = delete;
    DeveloperTools& operator=(const DeveloperTools&) = delete;

    // Shown, the engine's debug drawing is collected and what is for developers shows (DebugDraw::OverlayShown).
    // Hiding lands the fly camera and puts game time back to 1x.
    bool Shown() const { return _shown; }
    void SetShown(bool shown);

    // The game's hooks: a panel fills its rows, a drawing draws into DebugDraw, each frame while the overlay shows
    // (a drawing only while its box is ticked, as it is at first).
    struct Panel {
        std::string title;
        std::function<void(DevPanel&)> fill;
        DevPanel text;
    };
    struct Drawing {
        std::string name;
        std::function<void(DebugDraw&)> draw;
        bool shown = true;
    };
    void AddPanel(std::string title, std::function<void(DevPanel&)> fill);
    void AddDrawing(std::string name, std::function<void(DebugDraw&)> draw);
    std::vector<Panel>& Panels() { return _panels; }
    std::vector<Drawing>& Drawings() { return _drawings; }
    // The panel of that title, filled now; null without one.
    const DevPanel* FillPanel(std::string_view title);

    // The developer's time scale (Time::DeveloperScale): one of kTimeScales. Pause is 0; resuming goes back to
    // the speed before it. The game's own time scale and the engine's pause are left as they are.
    static constexpr std::array<float, 4> kTimeScales{0, 0.25f, 1, 4};
    float TimeScale() const;
    void SetTimeScale(float scale);
    void TogglePause();

    // The fly camera: a camera of its own, detached from the player's, starting where the main camera is; the
    // renderer draws from it while it flies (ViewCamera). Landing removes it and the view is the main camera's
    // again. False when there is no main camera to start from (or the overlay is hidden).
    bool Flying() const { return _flyObject != nullptr; }
    bool SetFlying(bool fly);
    GameObject* FlyCamera() const { return _flyObject.Get(); }
    // The camera the renderer should draw from instead of the main one; null: the main camera.
    Camera* ViewCamera() const;
    static constexpr float kFlySpeed = 4;              // [Units: m/s]
    static constexpr float kFastFactor = 4;            // with Shift or the left stick pressed
    static constexpr float kMouseDegreesPerPixel = 0.15f;
    static constexpr float kStickDegreesPerSecond = 120;

    void AfterLateUpdate() override;
    void SceneUnloaded() override;

private:
    bool TakeEvent(const input::InputEvent& e);
    bool TakeFlyEvent(const input::InputEvent& e);
    void Fly(float dt);
    void Land();

    Engine& _engine;
    input::InputSystem* _input;
    bool _shown = false;
    std::vector<Panel> _panels;
    std::vector<Drawing> _drawings;
    float _scaleBeforePause = 1;
    Ref<GameObject> _flyObject;
    struct FlyInput {
        std::array<bool, size_t(input::Key::Count)> keys{};
        bool rightButton = false, pointerMoved = false;
        vec2 mouseDelta{0}, lastMouse{0};
        vec2 moveStick{0}, lookStick{0};
        bool down = false, up = false, fast = false;  // the pad's shoulders and left stick press
    } _flyInput;
    float _yaw = 0, _pitch = 0;  // degrees
};

}  // namespace ovelka::render

/*
 * Puts a filter on the input system and turns the events it takes into three things: the overlay's
 * visibility, the developer time scale and a fly camera's motion. TakeEvent handles the function
 * keys and passes the rest to TakeFlyEvent while flying, which only records state in _flyInput.
 * AfterLateUpdate then has Fly apply that state once a frame, before the registered drawings run.
 * Hiding the overlay undoes the flight and the time scale through SetShown.
 */
#include "DeveloperTools.h"

#include <algorithm>
#include <cstdio>

#include "Camera.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace ovelka::render {

using input::InputEvent;
using input::Key;

void DevPanel::Add(std::string_view label, const char* format, ...) {
    char value[256];
    va_list args;
    va_start(args, format);
    // Text longer than 255 characters is cut to fit the buffer, terminator included.
    std::vsnprintf(value, sizeof value, format, args);
    va_end(args);
    // Clear only resets _count, so old rows are written over here and the vector grows only when
    // all are in use.
    if (_count == _rows.size()) _rows.emplace_back();
    Row& row = _rows[_count++];
    row.label.assign(label);
    row.value.assign(value);
}

const std::string* DevPanel::Value(std::string_view label) const {
    // Iterates begin() to end(), so rows left over from a longer, earlier fill are not found.
    for (const Row& row : *this)
        if (row.label == label) return &row.value;
    return nullptr;
}

DeveloperTools::DeveloperTools(Engine& engine) : _engine(engine), _input(engine.Get<input::InputSystem>()) {
    if (_input) _input->SetEventFilter([this](const InputEvent& e) { return TakeEvent(e); });
}

DeveloperTools::~DeveloperTools() {
    // The filter captures this and must not outlive it.
    if (_input) _input->SetEventFilter(nullptr);
    _engine.debugDraw().SetEnabled(false);
    _engine.debugDraw().SetOverlayShown(false);
}

void DeveloperTools::SetShown(bool shown) {
    _shown = shown;
    _engine.debugDraw().SetEnabled(shown);
    _engine.debugDraw().SetOverlayShown(shown);
    // Showing stops here; only hiding lands the camera and resets the speed.
    if (shown) return;
    Land();
    SetTimeScale(1);
}

void DeveloperTools::AddPanel(std::string title, std::function<void(DevPanel&)> fill) {
    _panels.push_back({std::move(title), std::move(fill), {}});
}

void DeveloperTools::AddDrawing(std::string name, std::function<void(DebugDraw&)> draw) {
    _drawings.push_back({std::move(name), std::move(draw), true});
}

// The pointer goes into _panels, so a later AddPanel may invalidate it. Of two panels with the
// same title the first is filled.
const DevPanel* DeveloperTools::FillPanel(std::string_view title) {
    for (Panel& p : _panels)
        if (p.title == title) {
            // Add appends, so without this each fill would pile its rows onto the last one's.
            p.text.Clear();
            p.fill(p.text);
            return &p.text;
        }
    return nullptr;
}

float DeveloperTools::TimeScale() const { return _engine.time().DeveloperScale(); }

void DeveloperTools::SetTimeScale(float scale) {
    // An exact match is required: 0.5 is ignored and the current speed stays. The four values have
    // exact float forms, so comparing with == works.
    if (std::find(kTimeScales.begin(), kTimeScales.end(), scale) == kTimeScales.end()) return;
    _engine.time().SetDeveloperScale(scale);
}

// Pausing at 0.25 stores 0.25 and sets 0; the next call sees 0 and restores 0.25. With nothing
// stored yet it resumes at 1.
void DeveloperTools::TogglePause() {
    if (TimeScale() != 0) {
        _scaleBeforePause = TimeScale();
        SetTimeScale(0);
    } else {
        SetTimeScale(_scaleBeforePause);
    }
}

// Landing succeeds even when nothing flies, and starting twice keeps the present camera.
bool DeveloperTools::SetFlying(bool fly) {
    if (!fly) {
        Land();
        return true;
    }
    if (Flying()) return true;
    const Camera* main = Camera::Main(_engine.scene());
    if (!_shown || !main) return false;
    // The game hears every key, button and finger let go; from now on the devices are the fly camera's.
    if (_input) _input->ReleaseAll();
    _flyInput = {};
    GameObject& object = _engine.scene().CreateObject("Developer Fly Camera");
    Camera* camera = object.AddComponent<Camera>();
    camera->SetFieldOfView(main->FieldOfView());
    camera->SetClipPlanes(main->Near(), main->Far());
    const vec3 euler = ToEuler(main->transform().Rotation());
    // Fly clamps the pitch to -89..89, so it needs a signed angle: an unwrapped 350 would jump to
    // 89. Any roll of the main camera is dropped.
    _pitch = WrapAngle(euler.x);
    _yaw = euler.y;
    object.transform().SetPosition(main->transform().Position());
    object.transform().SetRotation(FromEuler({_pitch, _yaw, 0}));
    // Set last: Flying() turns true here, and from then on TakeEvent hands the devices to
    // TakeFlyEvent.
    _flyObject = &object;
    return true;
}

void DeveloperTools::Land() {
    if (GameObject* object = _flyObject.Get()) _engine.scene().Destroy(object);
    _flyObject = nullptr;
    _flyInput = {};
}

Camera* DeveloperTools::ViewCamera() const {
    GameObject* object = _flyObject.Get();
    return object ? object->GetComponent<Camera>() : nullptr;
}

// Returning true keeps the event from the game. The release of a tool key is taken like its press,
// though only the press acts.
bool DeveloperTools::TakeEvent(const InputEvent& e) {
    const bool key = e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp;
    const bool down = e.type == InputEvent::Type::KeyDown;
    if (key && e.code == uint8_t(Key::F1)) {
        if (down) SetShown(!_shown);
        return true;
    }
    if (!_shown) return false;
    if (key) switch (Key(e.code)) {
            case Key::F2:
                if (down) SetFlying(!Flying());
                return true;
            case Key::F5:
                if (down) TogglePause();
                return true;
            case Key::F6:
            case Key::F7:
            case Key::F8:
                // Entry 0 is the pause, hence the 1: F6 gives index 1 (0.25), F7 index 2 (1) and
                // F8 index 3 (4). The three key codes must stay consecutive and in step with
                // kTimeScales.
                if (down) SetTimeScale(kTimeScales[1 + e.code - uint8_t(Key::F6)]);
                return true;
            default: break;
        }
    return Flying() && TakeFlyEvent(e);
}

bool DeveloperTools::TakeFlyEvent(const InputEvent& e) {
    FlyInput& in = _flyInput;
    const bool looking = in.rightButton || (_input && _input->GetPointerLock() == input::PointerLock::Locked);
    switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            if (e.code < in.keys.size()) in.keys[e.code] = e.type == InputEvent::Type::KeyDown;
            return true;
        case InputEvent::Type::MouseMove:
            // Several moves may arrive in one frame; they add up until Fly uses and clears them.
            if (looking) in.mouseDelta += e.value;
            return true;
        case InputEvent::Type::MouseMoveTo:
            // Absolute positions become deltas: from (100, 50) to (110, 50) adds (10, 0). The
            // first position has nothing to compare with and only sets lastMouse, which is also
            // kept up while not looking, so pressing the right button causes no jump.
            if (looking && in.pointerMoved) in.mouseDelta += e.value - in.lastMouse;
            in.lastMouse = e.value;
            in.pointerMoved = true;
            return true;
        case InputEvent::Type::MouseButtonDown:
        case InputEvent::Type::MouseButtonUp:
            if (e.code == uint8_t(input::MouseButton::Right))
                in.rightButton = e.type == InputEvent::Type::MouseButtonDown;
            return true;
        case InputEvent::Type::GamepadAxis:
            switch (input::GamepadAxis(e.code)) {
                case input::GamepadAxis::LeftX: in.moveStick.x = e.value.x; break;
                case input::GamepadAxis::LeftY: in.moveStick.y = e.value.x; break;
                case input::GamepadAxis::RightX: in.lookStick.x = e.value.x; break;
                case input::GamepadAxis::RightY: in.lookStick.y = e.value.x; break;
                default: break;
            }
            return true;
        case InputEvent::Type::GamepadButtonDown:
        case InputEvent::Type::GamepadButtonUp: {
            const bool pressed = e.type == InputEvent::Type::GamepadButtonDown;
            switch (input::GamepadButton(e.code)) {
                case input::GamepadButton::LeftShoulder: in.down = pressed; break;
                case input::GamepadButton::RightShoulder: in.up = pressed; break;
                case input::GamepadButton::LeftStickPress: in.fast = pressed; break;
                default: break;
            }
            return true;
        }
        case InputEvent::Type::GamepadAdded:
        case InputEvent::Type::GamepadRemoved: return false;  // the game keeps knowing its pads
        default: return true;                                 // wheel and fingers
    }
}

namespace {
// Drift near the centre counts as zero: (0.1, 0.1) has length 0.14 and is dropped. Beyond the
// limit the stick is passed on unscaled.
vec2 DeadZone(vec2 stick) { return glm::length(stick) < 0.15f ? vec2(0) : stick; }
}  // namespace

void DeveloperTools::Fly(float dt) {
    FlyInput& in = _flyInput;
    const auto held = [&](Key k) { return in.keys[size_t(k)] ? 1.0f : 0.0f; };
    // Mouse movement is already a distance and takes no dt: 20 pixels turn 3 degrees. A stick is a
    // rate: held fully for 1/60 s it turns 2 degrees.
    const vec2 look = in.mouseDelta * kMouseDegreesPerPixel + DeadZone(in.lookStick) * kStickDegreesPerSecond * dt;
    in.mouseDelta = vec2(0);
    _yaw = WrapAngle(_yaw + look.x);
    // Stopping short of 90 keeps the view from tipping over the vertical.
    _pitch = std::clamp(_pitch - look.y, -89.0f, 89.0f);  // up on the mouse or stick looks up
    const quat rotation = FromEuler({_pitch, _yaw, 0});
    const vec2 stick = DeadZone(in.moveStick);
    vec3 move(held(Key::D) - held(Key::A) + stick.x, held(Key::E) - held(Key::Q) + float(in.up) - float(in.down),
              held(Key::W) - held(Key::S) + stick.y);
    // W with D would give length 1.41 and fly faster than either alone. Shorter vectors stay, so a
    // half-pushed stick flies slowly.
    if (glm::length(move) > 1) move = glm::normalize(move);
    const bool fast = in.fast || in.keys[size_t(Key::LeftShift)] || in.keys[size_t(Key::RightShift)];
    const float speed = kFlySpeed * (fast ? kFastFactor : 1);
    Transform& t = _flyObject->transform();
    // Sideways and forward motion follow the view, pitch included, while up and down follow the
    // world's axis.
    t.SetPosition(t.Position() + (rotation * vec3(move.x, 0, move.z) + axis::Up * move.y) * speed * dt);
    t.SetRotation(rotation);
}

void DeveloperTools::AfterLateUpdate() {
    if (!_shown) return;
    if (Flying()) Fly(_engine.time().UnscaledDeltaTime());
    DebugDraw& draw = _engine.debugDraw();
    for (const Drawing& d : _drawings)
        if (d.shown) d.draw(draw);
}

// Unlike Land, this drops the reference without calling Destroy; the overlay's visibility and the
// time scale carry over.
void DeveloperTools::SceneUnloaded() {
    // The fly camera went with the scene's objects; the next scene starts from its own main camera.
    _flyObject = nullptr;
    _flyInput = {};
}

}  // namespace ovelka::render

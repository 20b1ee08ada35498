/*
 * Drives the devices, touches, navigation and action sets once per frame from one queue of events.
 * SDL events, direct calls of Queue and due script steps all end in _queue; Input swaps it out and
 * applies it in order. Apply changes the device state and tells the device listeners, and the
 * action sets are then updated from that state. Script positions and look motion are converted
 * here, before the touches see them. Sets and scripts can change while callbacks run, so the lists
 * involved are swapped, nulled or walked by index.
 */
#include "InputSystem.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "ActionSet.h"
#include "SdlInput.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/core/MethodCall.h"

namespace ovelka::input {

namespace {
constexpr double kScriptSlack = 1e-6;  // a step is due when the clock is this close to its time
}

InputSystem::InputSystem(Engine& engine, InputBackend backend)
    : _engine(engine), _backend(backend), _sdl(std::make_unique<SdlInput>(backend == InputBackend::Sdl)) {
    // Input swaps these two buffers each frame, so both keep their capacity and a usual frame
    // allocates nothing.
    _queue.reserve(256);
    _applying.reserve(256);
}

// The sets are not owned here, so the destructor only clears their registered flag. An entry can
// be null while an update is under way, hence the check.
InputSystem::~InputSystem() {
    for (ActionSet* s : _sets)
        if (s) s->_registered = false;
}

double InputSystem::Now() const { return _engine.time().ClockTime(); }

void InputSystem::Queue(const InputEvent& event) { _queue.push_back(event); }

void InputSystem::HandleSdlEvent(const SDL_Event& event) { _sdl->Handle(event, *this); }

std::string InputSystem::LoadScript(const std::string& path) {
    Result<std::string> text = json::ReadText(path, path, "the input script");  // a regular file, size-limited
    if (!text) return text.Error();
    return LoadScriptText(*text, path);
}

// Parses into a local script first, so a text with an error leaves the running script as it was.
// On success the run starts over: first step, default screen size and every press finger up.
std::string InputSystem::LoadScriptText(const std::string& text, const std::string& label) {
    InputScript script;
    std::string error;
    if (!InputScript::Parse(text, label, script, error)) return error;
    _script = std::move(script);
    _scriptNext = 0;
    _scriptScreen = vec2(Screen{}.width, Screen{}.height);
    _pressFingers.assign(size_t(_script.presses), PressFinger{});
    return {};
}

// Replaces the steps but keeps _scriptNext, the script's screen and the press fingers, so a press
// made before can still be released after. With 5 steps run, a text of 4 steps is refused and one
// of 7 goes on at the sixth. Only the count is compared: the text has to keep the steps already
// run in front.
std::string InputSystem::ExtendScriptText(const std::string& text, const std::string& label) {
    InputScript script;
    std::string error;
    if (!InputScript::Parse(text, label, script, error)) return error;
    if (script.steps.size() < _scriptNext) return label + ": the script lost steps it has already run";
    _script = std::move(script);
    _pressFingers.resize(size_t(_script.presses));
    return {};
}

void InputSystem::SetScreenSize(int width, int height) {
    // At least 1 x 1, even when the drawable area is reported as empty.
    _screen.width = std::max(1, width);
    _screen.height = std::max(1, height);
}

// The lock is recorded on both backends, so look and pointer logic behave alike headless; only the
// Sdl backend has a window to apply it to.
void InputSystem::SetPointerLock(PointerLock lock) {
    _pointerLock = lock;
    if (_backend == InputBackend::Sdl) _sdl->ApplyPointerLock(lock);
}

// Handles count up from 1, so 0 is never handed out and a removed listener's handle is not given
// to the next one.
int InputSystem::AddDeviceListener(std::function<void(DeviceKind)> listener) {
    _deviceListeners.push_back({_nextListener, std::move(listener)});
    return _nextListener++;
}

void InputSystem::RemoveDeviceListener(int handle) {
    std::erase_if(_deviceListeners, [handle](const DeviceListener& l) { return l.handle == handle; });
}

void InputSystem::Register(ActionSet* set) {
    // A set is listed once however often it registers; a second entry would update it twice in
    // each pass.
    if (std::find(_sets.begin(), _sets.end(), set) == _sets.end()) _sets.push_back(set);
}

void InputSystem::Unregister(ActionSet* set) {
    auto it = std::find(_sets.begin(), _sets.end(), set);
    if (it == _sets.end()) return;
    if (_updatingSets) *it = nullptr;  // dropped after the update
    else _sets.erase(it);
}

// The order matters: per-frame values are cleared first, script steps join the queue before it is
// taken, and the look touch moves after all mouse motion is summed but before the last action
// update.
void InputSystem::Input() {
    ++_frame;
    _devices.mouse.delta = vec2(0);
    _devices.mouse.scroll = vec2(0);
    _touches.BeginFrame();
    _navigation.BeginFrame();
    RunScript();
    // Events queued while these apply (by a callback) wait for the next frame.
    _applying.swap(_queue);
    for (const InputEvent& e : _applying) {
        // An event the filter takes reaches neither the devices nor the navigation.
        if (_filter && _filter(e)) continue;
        Apply(e);
        _navigation.OnEvent(e);
        // Updating after each discrete event lets the actions see changes that cancel out within a
        // frame. A key that goes down and up between two frames gives one update with it down and
        // one with it up; a single update at the end would read it as up.
        if (e.Discrete() && !_engine.Paused()) UpdateActionSets();
    }
    _applying.clear();
    _navigation.EndFrame(_devices, Now());
    UpdateLookTouch();
    // While the engine is paused the game's actions stand still with it; menus read the navigation.
    if (!_engine.Paused()) UpdateActionSets();
}

void InputSystem::OnPause(bool paused) {
    // Nothing stays held through a pause: a key or finger whose release is lost meanwhile (the app in the
    // background) reads as up on return, and the actions hear the release now.
    if (paused) ReleaseAll();
}

void InputSystem::ReleaseAll() {
    _devices.keyboard.down.fill(false);
    _devices.mouse.buttons.fill(false);
    for (const GamepadState& pad : _devices.Gamepads()) {
        // Gamepads() gives read-only states here, so the one to change is looked up again by its
        // id.
        GamepadState* g = _devices.FindGamepad(pad.id);
        g->buttons.fill(false);
        g->axes.fill(0);
    }
    for (const Touch& t : _touches.All())
        if (t.IsActive()) _touches.Cancel(t.fingerId);
    // A later Release step of the script finds its press up and queues nothing, as its touch has
    // just been cancelled.
    for (PressFinger& p : _pressFingers) p.down = false;
    // When an action callback calls this, a pass over the sets is already running and must not be
    // entered again; the sets then read the released state when they are next updated.
    if (!_updatingSets) UpdateActionSets();
}

void InputSystem::SceneUnloaded() {
    if (_pointerLock != PointerLock::None) SetPointerLock(PointerLock::None);
}

void InputSystem::NotifyDevice(DeviceKind device) {
    // Set before the listeners run, so one that asks LastDevice gets the new device.
    _lastDevice = device;
    _deviceUsed = true;
    for (size_t i = 0; i < _deviceListeners.size(); ++i) _deviceListeners[i].fn(device);
}

void InputSystem::Apply(const InputEvent& e) {
    MouseState& mouse = _devices.mouse;
    // While the pointer is locked its motion belongs to the look touch, so it must not drag a
    // simulated finger as well.
    const bool simulate = _touchSimulation && _pointerLock != PointerLock::Locked;
    auto mouseMoved = [&](vec2 delta) {
        // Locked, the motion is the look's and takes the player's look gain; free, it is a pointer's.
        mouse.delta += _pointerLock == PointerLock::Locked ? delta * _lookGain : delta;
        mouse.used = true;
        _devices.lastPointer = DeviceKind::Mouse;
        if (simulate && mouse.IsDown(MouseButton::Left)) _touches.Move(Touches::MouseFingerId, mouse.position);
        if (delta != vec2(0)) NotifyDevice(DeviceKind::Mouse);
    };
    switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            // The code indexes a fixed array, so one out of range is dropped here; the mouse and
            // gamepad cases check theirs likewise.
            if (e.code >= size_t(Key::Count)) return;
            _devices.keyboard.down[e.code] = e.type == InputEvent::Type::KeyDown;
            if (e.type == InputEvent::Type::KeyDown) NotifyDevice(DeviceKind::Keyboard);
            return;
        case InputEvent::Type::MouseMove:
            // The position stops at the screen's edge but the delta does not: at x = 1910 on a
            // screen 1920 wide, a move of 20 gives x = 1920 and a delta of 20. Locked, the
            // position stands still and only the delta counts.
            if (_pointerLock != PointerLock::Locked)
                mouse.position = glm::clamp(mouse.position + e.value, vec2(0),
                                            vec2(float(_screen.width), float(_screen.height)));
            return mouseMoved(e.value);
        case InputEvent::Type::MouseMoveTo: {
            const vec2 delta = e.value - mouse.position;
            mouse.position = e.value;
            return mouseMoved(delta);
        }
        case InputEvent::Type::MouseButtonDown:
        case InputEvent::Type::MouseButtonUp: {
            if (e.code >= size_t(MouseButton::Count)) return;
            const bool down = e.type == InputEvent::Type::MouseButtonDown;
            // A repeated down or up changes nothing, so it neither starts a second simulated touch
            // nor notifies the listeners again.
            if (mouse.buttons[e.code] == down) return;
            mouse.buttons[e.code] = down;
            mouse.used = true;
            _devices.lastPointer = DeviceKind::Mouse;
            if (simulate && e.code == uint8_t(MouseButton::Left)) {
                if (down) _touches.Down(Touches::MouseFingerId, mouse.position, Now(), TouchSource::Mouse);
                else _touches.Up(Touches::MouseFingerId, mouse.position);
            }
            if (down) NotifyDevice(DeviceKind::Mouse);
            return;
        }
        case InputEvent::Type::MouseScroll: mouse.scroll += e.value; return;
        case InputEvent::Type::TouchDown:
            _touches.Down(e.device, e.value, Now());
            _devices.lastPointer = DeviceKind::Touchscreen;
            return NotifyDevice(DeviceKind::Touchscreen);
        case InputEvent::Type::TouchMove:
            _touches.Move(e.device, e.value);
            _devices.lastPointer = DeviceKind::Touchscreen;
            return;
        case InputEvent::Type::TouchUp: _touches.Up(e.device, e.value); return;
        case InputEvent::Type::TouchCancel: _touches.Cancel(e.device); return;
        case InputEvent::Type::GamepadAdded: _devices.AddGamepad(e.device); return;
        case InputEvent::Type::GamepadRemoved: _devices.RemoveGamepad(e.device); return;
        case InputEvent::Type::GamepadAxis:
            if (GamepadState* g = _devices.FindGamepad(e.device); g && e.code < size_t(GamepadAxis::Count)) {
                // Triggers rest at 0 and go to 1, sticks run from -1 to 1: a value of -0.2 is
                // stored as 0 for a trigger and as -0.2 for a stick axis.
                const bool trigger = e.code >= uint8_t(GamepadAxis::LeftTrigger);
                g->axes[e.code] = glm::clamp(e.value.x, trigger ? 0.0f : -1.0f, 1.0f);
                // Only half tilt or more counts as using the gamepad, so the small drift of a
                // resting stick does not take over as the last device. A value of 0.3 is stored
                // but notifies nobody.
                if (std::abs(g->axes[e.code]) >= 0.5f) NotifyDevice(DeviceKind::Gamepad);
            }
            return;
        case InputEvent::Type::GamepadButtonDown:
        case InputEvent::Type::GamepadButtonUp:
            if (GamepadState* g = _devices.FindGamepad(e.device); g && e.code < size_t(GamepadButton::Count)) {
                g->buttons[e.code] = e.type == InputEvent::Type::GamepadButtonDown;
                if (g->buttons[e.code]) NotifyDevice(DeviceKind::Gamepad);
            }
            return;
    }
}

// Keeps one look touch down for as long as the pointer is locked or a right stick is out of its
// deadzone. It starts at the screen's centre, and is lifted where it stands once neither holds.
// With several gamepads the stick tilted furthest wins; they are not added up.
void InputSystem::UpdateLookTouch() {
    const bool locked = _pointerLock == PointerLock::Locked;
    vec2 stick(0);
    const Processor deadzone{Processor::Kind::StickDeadzone, {DefaultDeadzoneMin, DefaultDeadzoneMax}};
    for (const GamepadState& g : _devices.Gamepads()) {
        const vec2 s = deadzone.Apply(g.RightStick());
        if (glm::length(s) > glm::length(stick)) stick = s;
    }
    const bool wanted = locked || stick != vec2(0);
    const bool down = _touches.IsDown(Touches::LookFingerId);
    if (!wanted) {
        if (down) _touches.Up(Touches::LookFingerId, _touches.Find(Touches::LookFingerId)->position);
        return;
    }
    if (!down) _touches.Down(Touches::LookFingerId, _screen.Center(), Now(), TouchSource::Look);
    // The mouse delta already carries the look gain from Apply, so only the stick's part is
    // multiplied by it. A stick at full tilt to the right with speed 1200, a frame of 1/60 s and
    // gain 1 moves the touch 20 pixels.
    const vec2 delta = (locked ? _devices.mouse.delta : vec2(0)) +
                       stick * _stickLookSpeed * _engine.time().UnscaledDeltaTime() * _lookGain;
    // A finger moved up pitches the touch look down; a mouse or a stick pushed up looks up.
    _touches.MoveBy(Touches::LookFingerId, {delta.x, -delta.y});
}

void InputSystem::UpdateActionSets() {
    _updatingSets = true;
    // Walked by index because a callback may register another set, which can reallocate the
    // vector; the new set is still updated in this pass. Sets unregistered meanwhile are null and
    // are erased at the end.
    for (size_t i = 0; i < _sets.size(); ++i)
        if (_sets[i]) _sets[i]->Update(_devices, _touches);
    _updatingSets = false;
    std::erase(_sets, nullptr);
}

void InputSystem::SetServiceDriver(const std::string& service, ServiceDriver driver) {
    // A service has one driver at most: a new one replaces the old, and an empty one just removes
    // it.
    std::erase_if(_drivers, [&](const auto& d) { return d.first == service; });
    if (driver) _drivers.emplace_back(service, std::move(driver));
}

void InputSystem::RunScript() {
    const double now = Now();
    // A long frame runs every step that came due, in order. The index moves on before the step
    // runs, so a failed step is logged once and not tried again.
    while (_scriptNext < _script.steps.size() && _script.steps[_scriptNext].time <= now + kScriptSlack)
        RunStep(_script.steps[_scriptNext++]);
}

void InputSystem::RunStep(const ScriptStep& step) {
    switch (step.kind) {
        case ScriptStep::Kind::Event: {
            InputEvent e = step.event;
            // A window keeps its own size: positions of the script's screen are scaled to it.
            if (_backend == InputBackend::Sdl &&
                (e.type == InputEvent::Type::MouseMoveTo || e.type == InputEvent::Type::TouchDown ||
                 e.type == InputEvent::Type::TouchMove || e.type == InputEvent::Type::TouchUp))
                e.value *= vec2(float(_screen.width), float(_screen.height)) / _scriptScreen;
            Queue(e);
            return;
        }
        case ScriptStep::Kind::Screen:
            _scriptScreen = step.size;
            if (_backend == InputBackend::Headless) {
                SetScreenSize(int(step.size.x), int(step.size.y));
                SetScreenInsets(step.insets);
            }
            return;
        case ScriptStep::Kind::Press: {
            std::optional<vec2> at = _locator ? _locator(step.path) : std::nullopt;
            if (!at) {
                ScriptError(step, "no UI control '" + step.path + "' to press");
                return;
            }
            // A finger that no touch, queued touch or other press holds.
            int finger = _touches.FreeFingerId();
            // The queue and the other presses are searched too, since a touch queued in this same
            // step is not in _touches until it is applied.
            auto taken = [&](int id) {
                if (_touches.Find(id)) return true;
                for (const InputEvent& e : _queue)
                    if (e.type == InputEvent::Type::TouchDown && e.device == id) return true;
                for (const PressFinger& p : _pressFingers)
                    if (p.down && p.finger == id) return true;
                return false;
            };
            while (taken(finger)) ++finger;
            _pressFingers[size_t(step.press)] = {finger, *at, true};
            Queue({InputEvent::Type::TouchDown, 0, finger, *at});
            return;
        }
        case ScriptStep::Kind::Call:
            if (std::string error = CallMethod(_engine.scene(), step.path, step.component, step.method, step.args);
                !error.empty())
                ScriptError(step, error);
            return;
        case ScriptStep::Kind::Load: LoadScriptScene(step); return;
        case ScriptStep::Kind::Service: {
            const auto driver = std::find_if(_drivers.begin(), _drivers.end(),
                                             [&](const auto& d) { return d.first == step.path; });
            std::string error = driver == _drivers.end() ? "no " + step.path + " service in this run to drive"
                                                         : driver->second(step.words);
            if (!error.empty()) _engine.log().Error(_script.label + ":" + std::to_string(step.line) + ": " + error);
            return;
        }
        case ScriptStep::Kind::Release: {
            PressFinger& p = _pressFingers[size_t(step.press)];
            // Up already: the control was not found, or ReleaseAll let go of the finger.
            if (!p.down) return;
            p.down = false;
            Queue({InputEvent::Type::TouchUp, 0, p.finger, p.position});
            return;
        }
    }
}

void InputSystem::ScriptError(const ScriptStep& step, const std::string& what) {
    _engine.log().Error(_script.label + ":" + std::to_string(step.line) + ": " + what);
}

// A scene of the build list by name or build index, or a scene file by path.
void InputSystem::LoadScriptScene(const ScriptStep& step) {
    SceneManager& scenes = _engine.scenes();
    const std::string& scene = step.path;
    int index = -1;
    const auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    // Only a text that is a number to its last character is an index: "2" is one, "2b" goes on as
    // a name. A negative index is an error, not a name.
    if (ec == std::errc() && end == scene.data() + scene.size()) {
        if (index < 0 || size_t(index) >= scenes.BuildList().size())
            return ScriptError(step, "no scene of build index " + scene + " (the build list has " +
                                         std::to_string(scenes.BuildList().size()) + " scenes)");
        return scenes.LoadScene(index);
    }
    if (scenes.IndexOf(scene) >= 0) return scenes.LoadScene(scene);
    // With an error code the file check returns false on failure instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(scene, error)) return scenes.LoadSceneFile(scene);
    ScriptError(step, "no scene '" + scene + "' (neither a scene of the build list nor a scene file)");
}

}  // namespace ovelka::input

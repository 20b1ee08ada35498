// InputSystem.h: the input service. In frame step 1 it applies the device events of the frame (SDL2's, or the
// headless input script's), updates the touches, and updates every enabled action set, whose callbacks run there.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Devices.h"
#include "InputEvent.h"
#include "InputScript.h"
#include "Navigation.h"
#include "Screen.h"
#include "Touches.h"
#include "platform/core/System.h"

union SDL_Event;

namespace ovelka {
class Engine;
}

namespace ovelka::input {

class ActionSet;
class SdlInput;

enum class PointerLock : uint8_t { None, Locked, Confined };

// Headless: devices only from Queue and the input script. Sdl: also SDL2's game controllers and the pointer lock of
// its window.
enum class InputBackend : uint8_t { Headless, Sdl };

class InputSystem : public System {
public:
    explicit InputSystem(Engine& engine, InputBackend backend = InputBackend::Headless);
    ~InputSystem() override;

    void Input() override;
    void OnPause(bool paused) override;
    // A scene's pointer lock ends with it: the next scene (a menu) gets the pointer back, a game scene locks it again.
    void SceneUnloaded() override;

    // Sources of events, applied at the next Input step in the order given.
    void Queue(const InputEvent& event);
    // An SDL event that the window did not take (keyboard, mouse, touch, game controllers).
    void HandleSdlEvent(const SDL_Event& event);
    // The input script (docs/headless.md); "" or an error naming the file and the line. Its positions are pixels of
    // its own screen (1920 x 1080 unless a screen line says otherwise); on the Sdl backend the window decides the
    // screen, and they are scaled to it.
    std::string LoadScript(const std::string& path);
    // True the first time this run meets the error of a broken action file: the objects that load the same file
    // report it once between them.
    bool FirstReportOf(const std::string& error) { return _reportedActionErrors.insert(error).second; }
    std::string LoadScriptText(const std::string& text, const std::string& label);
    // The script loaded last with more lines after its text: the steps already run stay run, the new ones follow.
    std::string ExtendScriptText(const std::string& text, const std::string& label);
    bool ScriptFinished() const { return _scriptNext >= _script.steps.size(); }

    const Devices& GetDevices() const { return _devices; }
    const Touches& GetTouches() const { return _touches; }
    // Menu navigation of this frame: focus steps, submit and cancel from the keys and the gamepads.
    const Navigation& GetNavigation() const { return _navigation; }
    const Screen& GetScreen() const { return _screen; }
    // The app sets the size of the drawable area every frame; insets come from the platform (notches).
    void SetScreenSize(int width, int height);
    void SetScreenInsets(vec4 leftBottomRightTop) { _screen.insets = leftBottomRightTop; }
    // The display's density, where the platform knows it (a phone's); 0: not known.
    void SetScreenDpi(float dpi) { _screen.dpi = dpi > 0 ? dpi : 0; }

    // Input steps since start; presses and releases are dated with it.
    uint64_t Frame() const { return _frame; }
    // The clock's seconds at the current Input step (they go on while the engine is paused).
    double Now() const;

    PointerLock GetPointerLock() const { return _pointerLock; }
    void SetPointerLock(PointerLock lock);

    // Touch simulation: the left mouse button and its drags also make a touch (Touches::MouseFingerId).
    void SetTouchSimulation(bool on) { _touchSimulation = on; }
    bool TouchSimulation() const { return _touchSimulation; }

    // Desktop look: while the pointer is locked, mouse motion moves a look touch (Touches::LookFingerId) that no UI
    // control sees; the right stick moves it too, at this many pixels per second at full tilt. Their y is turned
    // round, so that a mouse or a stick pushed up looks up where a finger moved up looks down.
    void SetStickLookSpeed(float pixelsPerSecond) { _stickLookSpeed = pixelsPerSecond; }
    float StickLookSpeed() const { return _stickLookSpeed; }
    // The player's look gain: scales that motion (the locked mouse's and the right stick's) and a finger's look
    // (LookDelta) by sensitivity, with y turned round when inverted. [Limit: > 0] sensitivity.
    void SetLookGain(float sensitivity, bool invertY) { _lookGain = {sensitivity, invertY ? -sensitivity : sensitivity}; }
    vec2 LookGain() const { return _lookGain; }
    // A touch's movement of the frame as look input: a finger's (or the simulated mouse finger's) times the look
    // gain; the look touch's has it already.
    vec2 LookDelta(const Touch& t) const { return t.source == TouchSource::Look ? t.delta : t.delta * _lookGain; }

    // Where the UI control at an object path sits on the screen (its centre), for the script's "press" step.
    using ControlLocator = std::function<std::optional<vec2>(std::string_view path)>;
    void SetControlLocator(ControlLocator locator) { _locator = std::move(locator); }

    // What runs the script's steps for a service ("ads", "network"): the step's words, then what went wrong
    // (empty: done). A step for a service without a driver logs an error and the script goes on.
    using ServiceDriver = std::function<std::string(const std::vector<std::string>& words)>;
    void SetServiceDriver(const std::string& service, ServiceDriver driver);

    // The device of the last event that actuated a control (what AddDeviceListener hears): before any, the touch
    // screen on a phone and the keyboard elsewhere.
    DeviceKind LastDevice() const { return _lastDevice; }
    // Whether any event has actuated a control since start, so that LastDevice is the player's and not the default.
    bool DeviceUsed() const { return _deviceUsed; }

    // Sees every device event before the devices do (the developer tools' keys and fly camera): true takes the
    // event, and nothing of the game sees it. One filter at a time; an empty one removes it.
    using EventFilter = std::function<bool(const InputEvent&)>;
    void SetEventFilter(EventFilter filter) { _filter = std::move(filter); }
    // Every key, button and finger reads as released from now on, and the actions hear the release at once.
    void ReleaseAll();

    // Called with the device of every event that actuates a control, before the actions see it.
    int AddDeviceListener(std::function<void(DeviceKind)> listener);
    void RemoveDeviceListener(int handle);

    // Action sets with an enabled map register themselves here.
    void Register(ActionSet* set);
    void Unregister(ActionSet* set);

    Engine& engine() const { return _engine; }

private:
    friend class ActionSet;
    void Apply(const InputEvent& e);
    void RunScript();
    void RunStep(const ScriptStep& step);
    void LoadScriptScene(const ScriptStep& step);
    // Logs "SCRIPT:LINE: what" as an error; the script goes on.
    void ScriptError(const ScriptStep& step, const std::string& what);
    void UpdateLookTouch();
    void UpdateActionSets();
    void NotifyDevice(DeviceKind device);

    Engine& _engine;
    InputBackend _backend;
    std::unique_ptr<SdlInput> _sdl;
    Devices _devices;
    Touches _touches;
    Navigation _navigation;
    Screen _screen;
    uint64_t _frame = 0;
    std::vector<InputEvent> _queue, _applying;
    InputScript _script;
    size_t _scriptNext = 0;
    vec2 _scriptScreen{Screen{}.width, Screen{}.height};
    struct PressFinger {
        int finger = 0;
        vec2 position{0};
        bool down = false;
    };
    std::vector<PressFinger> _pressFingers;  // per press of the script
    ControlLocator _locator;
    EventFilter _filter;
    std::vector<std::pair<std::string, ServiceDriver>> _drivers;
    PointerLock _pointerLock = PointerLock::None;
    std::set<std::string> _reportedActionErrors;
    // Of ActionSet::Load, by path: the text read last and the set made of it, which later loads of that text copy.
    struct ReadSet {
        std::string text;
        std::unique_ptr<ActionSet> set;
    };
    std::map<std::string, ReadSet> _readSets;
    bool _touchSimulation = false;
    float _stickLookSpeed = 1200;
    vec2 _lookGain{1};
    std::vector<ActionSet*> _sets;
    bool _updatingSets = false;
    struct DeviceListener {
        int handle;
        std::function<void(DeviceKind)> fn;
    };
    std::vector<DeviceListener> _deviceListeners;
    int _nextListener = 1;
    bool _deviceUsed = false;
#ifdef __ANDROID__
    DeviceKind _lastDevice = DeviceKind::Touchscreen;
#else
    DeviceKind _lastDevice = DeviceKind::Keyboard;
#endif
};

}  // namespace ovelka::input

/*
 * Translates SDL events into the engine's InputEvents and queues them on the InputSystem. Handle
 * is the entry point: it maps SDL's codes through the small lookup functions, drops what has no
 * counterpart, and converts positions to screen pixels with y up. Two tables carry state between
 * events: _fingers ties SDL's finger ids to small ones from touch down to touch up, and
 * _controllers holds the open controllers by joystick instance id until they are unplugged or the
 * object is destroyed.
 */
#include "SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace ovelka::input {

namespace {

std::optional<Key> KeyFromScancode(SDL_Scancode s) {
    // The range mappings need the enumerators of Key to run in the same unbroken order as SDL's
    // scancodes. SDL places 0 after 9, so Digit0 has its own case below.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Key(int(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Key(int(Key::Digit1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_AC_BACK: return Key::Back;
        default: return std::nullopt;
    }
}

std::optional<MouseButton> MouseButtonFromSdl(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

std::optional<GamepadButton> PadButtonFromSdl(uint8_t b) {
    // SDL names the buttons after the Xbox layout, so A is the south button and B the east one.
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Select;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStickPress;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStickPress;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return std::nullopt;
    }
}

std::optional<GamepadAxis> PadAxisFromSdl(uint8_t a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: return std::nullopt;
    }
}

// Drawable pixels per window point (above 1 on high-density displays); 1 without a window.
float PixelsPerPoint(uint32_t windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return 1;
    int points = 0, pixels = 0, h = 0;
    // Only the widths are compared; h just fills the height argument. A window 1440 points wide
    // with 2880 drawable pixels gives 2.
    SDL_GetWindowSize(w, &points, &h);
    SDL_GL_GetDrawableSize(w, &pixels, &h);
    return points > 0 && pixels > 0 ? float(pixels) / float(points) : 1.0f;
}

}  // namespace

SdlInput::SdlInput(bool withDevices) : _withDevices(withDevices) {
    if (_withDevices) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlInput::~SdlInput() {
    // Controllers have to be closed while the subsystem that opened them is still running.
    for (auto& [id, c] : _controllers) SDL_GameControllerClose(c);
    if (_withDevices) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::ApplyPointerLock(PointerLock lock) {
    if (!_withDevices) return;
    SDL_SetRelativeMouseMode(lock == PointerLock::Locked ? SDL_TRUE : SDL_FALSE);
    // The grab applies to every mode except None, while relative motion above is for Locked alone.
    // Without a window in keyboard focus the grab stays as it was.
    if (SDL_Window* w = SDL_GetKeyboardFocus()) SDL_SetWindowGrab(w, lock != PointerLock::None ? SDL_TRUE : SDL_FALSE);
}

// Returns the small id already tied to SDL's finger. For a new finger it picks and stores one if
// allocate is set, and otherwise returns -1.
int SdlInput::FingerFor(int64_t sdlFinger, const InputSystem& input, bool allocate) {
    for (auto& [sdl, ours] : _fingers)
        if (sdl == sdlFinger) return ours;
    if (!allocate) return -1;
    int id = input.GetTouches().FreeFingerId();
    auto used = [&](int candidate) {
        return std::any_of(_fingers.begin(), _fingers.end(), [&](auto& f) { return f.second == candidate; });
    };
    while (used(id) || input.GetTouches().Find(id)) ++id;
    _fingers.emplace_back(sdlFinger, id);
    return id;
}

void SdlInput::Handle(const SDL_Event& e, InputSystem& input) {
    using Type = InputEvent::Type;
    const Screen& screen = input.GetScreen();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Drops the system's key repeat, so a held key queues a single KeyDown.
            if (e.key.repeat) return;
            if (auto key = KeyFromScancode(e.key.keysym.scancode))
                input.Queue({e.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp, uint8_t(*key), 0, vec2(0)});
            return;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // the touch itself comes as a finger event
            // SDL reports the mouse in window points, while the screen is measured in pixels.
            const float scale = PixelsPerPoint(e.motion.windowID);
            // A locked pointer has no useful position, so the relative motion is sent, with y
            // negated to point up. Otherwise the position is sent: y = 100 points at scale 2 on a
            // screen 1080 high becomes 1080 - 200 = 880.
            if (input.GetPointerLock() == PointerLock::Locked)
                input.Queue({Type::MouseMove, 0, 0, vec2(float(e.motion.xrel), -float(e.motion.yrel)) * scale});
            else
                input.Queue({Type::MouseMoveTo, 0, 0,
                             vec2(e.motion.x * scale, float(screen.height) - e.motion.y * scale)});
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can synthesize mouse events from touches; without this test a tap would count as
            // a click as well.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            if (auto b = MouseButtonFromSdl(e.button.button))
                input.Queue({e.type == SDL_MOUSEBUTTONDOWN ? Type::MouseButtonDown : Type::MouseButtonUp,
                             uint8_t(*b), 0, vec2(0)});
            return;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            input.Queue({Type::MouseScroll, 0, 0, vec2(e.wheel.preciseX, e.wheel.preciseY)});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates run from 0 to 1 with y down. On a 1920 by 1080 screen (0.25,
            // 0.25) becomes (480, 810).
            const vec2 at(e.tfinger.x * float(screen.width), (1 - e.tfinger.y) * float(screen.height));
            // Only a touch down may create an id, so a move or lift of an unknown finger yields -1
            // and is dropped.
            const int id = FingerFor(e.tfinger.fingerId, input, e.type == SDL_FINGERDOWN);
            if (id < 0) return;
            const Type type = e.type == SDL_FINGERDOWN ? Type::TouchDown
                              : e.type == SDL_FINGERUP ? Type::TouchUp
                                                       : Type::TouchMove;
            input.Queue({type, 0, id, at});
            // The pair goes only after the TouchUp is queued, as that event still needs the id;
            // SDL's finger id may later stand for a new touch.
            if (e.type == SDL_FINGERUP)
                std::erase_if(_fingers, [&](auto& f) { return f.first == e.tfinger.fingerId; });
            return;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            if (!_withDevices) return;
            // Here cdevice.which is a device index, valid for opening only. The later events carry
            // the joystick instance id, so that is what gets stored and queued.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) return;
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            _controllers.emplace_back(id, c);
            input.Queue({Type::GamepadAdded, 0, id, vec2(0)});
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int id = e.cdevice.which;
            // Close first: erasing the entry drops only the pointer and would leave the controller
            // open.
            for (auto& [cid, c] : _controllers)
                if (cid == id) SDL_GameControllerClose(c);
            std::erase_if(_controllers, [id](auto& c) { return c.first == id; });
            input.Queue({Type::GamepadRemoved, 0, id, vec2(0)});
            return;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (auto a = PadAxisFromSdl(e.caxis.axis)) {
                // SDL's range is -32768 to 32767, so the lowest value divides to slightly below -1
                // and needs the clamp.
                float v = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
                if (*a == GamepadAxis::LeftY || *a == GamepadAxis::RightY) v = -v;  // SDL's y points down
                // The axis value travels in x alone; y is unused.
                input.Queue({Type::GamepadAxis, uint8_t(*a), e.caxis.which, vec2(v, 0)});
            }
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = PadButtonFromSdl(e.cbutton.button))
                input.Queue({e.type == SDL_CONTROLLERBUTTONDOWN ? Type::GamepadButtonDown : Type::GamepadButtonUp,
                             uint8_t(*b), e.cbutton.which, vec2(0)});
            return;
        default: return;
    }
}

}  // namespace ovelka::input

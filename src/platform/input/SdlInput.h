// SdlInput.h: SDL2's events as InputEvents: keys by scancode, mouse motion in screen pixels with y up, fingers with
// small identifiers, and game controllers opened as they are plugged in.
#pragma once

#include <cstdint>
#include <vector>

#include "InputSystem.h"

struct _SDL_GameController;

namespace ovelka::input {

class SdlInput {
public:
    // withDevices: start SDL's game controller subsystem and open controllers, and lock SDL's pointer.
    explicit SdlInput(bool withDevices);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void Handle(const SDL_Event& event, InputSystem& input);
    void ApplyPointerLock(PointerLock lock);

private:
    int FingerFor(int64_t sdlFinger, const InputSystem& input, bool allocate);
    bool _withDevices;
    std::vector<std::pair<int64_t, int>> _fingers;  // SDL's finger id, ours
    std::vector<std::pair<int, _SDL_GameController*>> _controllers;  // joystick instance id
};

}  // namespace ovelka::input

// FreePointer.h: on a panel that asks for a click during play (the game-over panel, the no-connection popup):
// while its object is shown the pointer is free, so the mouse can press the panel's buttons; when it hides again
// the lock that it found comes back.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/InputSystem.h"

namespace ovelka {

class FreePointer : public Behaviour {
public:
    static void Reflect(TypeBuilder<FreePointer>&) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    input::PointerLock _found = input::PointerLock::None;  // given back when the panel hides
};

}  // namespace ovelka

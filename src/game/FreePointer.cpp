/*
 * Remembers the pointer lock found on enabling, releases it, and puts it back on disabling.
 */
#include "FreePointer.h"

#include "platform/core/Engine.h"

namespace ovelka {

void FreePointer::OnEnable() {
    auto* input = engine().Get<input::InputSystem>();
    if (!input) return;
    _found = input->GetPointerLock();
    if (_found != input::PointerLock::None) input->SetPointerLock(input::PointerLock::None);
}

void FreePointer::OnDisable() {
    auto* input = engine().Get<input::InputSystem>();
    // Unless something else has taken the pointer meanwhile.
    if (input && _found != input::PointerLock::None && input->GetPointerLock() == input::PointerLock::None)
        input->SetPointerLock(_found);
    // Forgetting the lock in every case keeps a later disable from restoring a stale one.
    _found = input::PointerLock::None;
}

}  // namespace ovelka

/*
 * Gathers input from two sources into values that other code polls: the actions of the PlayerInput
 * component and values pushed by on-screen controls. Awake registers the instance and Start looks
 * up the actions; until then readers get only defaults and pushed values. Move, look and sprint
 * keep what was written last, by either source, while crouch and interact answer for a single
 * frame.
 */
#include "InputManager.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace ovelka {

void InputManager::Reflect(TypeBuilder<InputManager>& t) {
    t.Field("_cursorLock", &InputManager::_cursorLock)
        .Method("SetMoveInputValue", &InputManager::SetMoveInputValue)
        .Method("SetLookInputValue", &InputManager::SetLookInputValue)
        .Method("SetSprintInputValue", &InputManager::SetSprintInputValue)
        .Method("SetInteractInputValue", &InputManager::SetInteractInputValue)
        .Method("SetCrouchInputValue", &InputManager::SetCrouchInputValue)
        .Method("OnMove", &InputManager::OnMove)
        .Method("OnLook", &InputManager::OnLook)
        .Method("OnSprint", &InputManager::OnSprint)
        .Method("OnCrouch", &InputManager::OnCrouch)
        .Method("ToggleCursorLOck", &InputManager::ToggleCursorLOck)
        .State("_moveValue", &InputManager::_moveValue)
        .State("_lookValue", &InputManager::_lookValue)
        .State("_sprintState", &InputManager::_sprintState)
        .State("_crouchState", &InputManager::_crouchState)
        .State("isInstance", [](const InputManager& m) { return Instance() == &m; });
}

void InputManager::Awake() {
    auto* input = engine().Get<input::InputSystem>();
    if (_cursorLock && input) input->SetPointerLock(input::PointerLock::Locked);
    _playerInputActions = std::make_unique<PlayerInputActions>(engine());
    _playerInput = GetComponent<input::PlayerInput>();
    // Instance() is null again once an earlier manager is destroyed, so a new one can take its
    // place. While another lives, this one destroys its whole object, not just the component, and
    // does not register.
    if (InputManager* other = Instance(); other && other != this) {
        engine().scene().Destroy(&gameObject());
        return;
    }
    _instance = this;
}

void InputManager::OnEnable() {
    if (_playerInputActions) _playerInputActions->Enable();
}

void InputManager::OnDisable() {
    if (_playerInputActions) _playerInputActions->Disable();
}

void InputManager::Start() {
    input::ActionSet* set = _playerInput ? _playerInput->Actions() : nullptr;
    if (!set) {  // a PlayerInput without its actions has said why
        if (!_playerInput)
            engine().log().Error("InputManager on '" + gameObject().Name() + "' needs a PlayerInput with its actions");
        // The action pointers stay null from here on. Each use checks for that, so pushed values
        // still work.
        return;
    }
    _moveAction = set->FindAction("Move");
    _lookAction = set->FindAction("Look");
    _sprintAction = set->FindAction("Sprint");
    _crouchAction = set->FindAction("Crouch");
    _interactAction = set->FindAction("Interact");
    _rightClick = set->FindAction("RightClick");
}

void InputManager::Update() {
    // Once per press of the right button: flipping in every held frame would leave the lock to chance.
    if (_rightClick && _rightClick->WasPressedThisFrame()) ToggleCursorLOck();
}

bool InputManager::GetCrouchInput() const {
    // Either source is enough. The stamp starts at the largest uint64_t, which no frame count
    // reaches in practice, so nothing counts as pushed before the first press.
    return (_crouchAction && _crouchAction->WasPressedThisFrame()) ||
           _crouchPushedFrame == engine().time().FrameCount();
}

bool InputManager::GetInteractInput() const {
    return (_interactAction && _interactAction->WasPressedThisFrame()) ||
           _interactPushedFrame == engine().time().FrameCount();
}

void InputManager::SetInteractInputValue(bool pressed) {
    // The stamp expires by itself: a press in frame 120 answers true in frame 120 and false from
    // 121 on. A release (false) changes nothing, so a tap that starts and ends within one frame
    // still counts.
    if (pressed) _interactPushedFrame = engine().time().FrameCount();
}

void InputManager::SetCrouchInputValue(bool pressed) {
    if (pressed) _crouchPushedFrame = engine().time().FrameCount();
}

// A notification can come before the first frame has looked the actions up; it is then ignored.
void InputManager::OnMove() {
    if (_moveAction) _moveValue = _moveAction->ReadValue<vec2>();
}

void InputManager::OnLook() {
    if (_lookAction) _lookValue = _lookAction->ReadValue<vec2>();
}

void InputManager::OnSprint() {
    if (_sprintAction) _sprintState = _sprintAction->IsPressed();
}

void InputManager::ToggleCursorLOck() {
    auto* input = engine().Get<input::InputSystem>();
    if (!input) return;
    // Any mode other than Locked, not just None, turns into Locked.
    input->SetPointerLock(input->GetPointerLock() == input::PointerLock::Locked ? input::PointerLock::None
                                                                               : input::PointerLock::Locked);
}

}  // namespace ovelka

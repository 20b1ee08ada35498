// InputManager.h: the one place the player's controllers read what the player wants (move, look, sprint, crouch,
// interact). Reads the six actions of the scene's player-input component and takes values pushed by on-screen
// controls; toggles the pointer lock on the right mouse button. One per scene.
#pragma once

#include <memory>

#include "PlayerInputActions.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/PlayerInput.h"

namespace ovelka {

class InputManager : public Behaviour {
public:
    static void Reflect(TypeBuilder<InputManager>& t);

    // The scene's manager, or null (also once it has been destroyed).
    static InputManager* Instance() { return _instance.Get(); }

    vec2 GetMoveInput() const { return _moveValue; }
    vec2 GetLookInput() const { return _lookValue; }
    bool GetSprintInput() const { return _sprintState; }
    // True only in the frame in which the action was pressed.
    bool GetCrouchInput() const;
    bool GetInteractInput() const;

    // Entry points for on-screen controls, wired in the scene.
    void SetMoveInputValue(vec2 value) { _moveValue = value; }
    void SetLookInputValue(vec2 value) { _lookValue = value; }
    void SetSprintInputValue(bool value) { _sprintState = value; }
    // A press of an on-screen interact or crouch button (true): GetInteractInput or GetCrouchInput answers true
    // in this frame.
    void SetInteractInputValue(bool pressed);
    void SetCrouchInputValue(bool pressed);

    // Notifications from the player-input component; each reads its action itself.
    void OnMove();
    void OnLook();
    void OnSprint();
    void OnCrouch() { _crouchState = !_crouchState; }

    // Flips the pointer lock, as the right mouse button does.
    void ToggleCursorLOck();

    input::PlayerInput* PlayerInputComponent() const { return _playerInput; }
    bool CrouchState() const { return _crouchState; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    static inline Ref<InputManager> _instance;
    input::PlayerInput* _playerInput = nullptr;  // on the same object
    input::InputAction* _moveAction = nullptr;
    input::InputAction* _lookAction = nullptr;
    input::InputAction* _sprintAction = nullptr;
    input::InputAction* _crouchAction = nullptr;
    input::InputAction* _interactAction = nullptr;
    input::InputAction* _rightClick = nullptr;
    vec2 _moveValue{0, 0};
    vec2 _lookValue{1, 1};
    bool _sprintState = false;
    bool _crouchState = false;
    uint64_t _interactPushedFrame = ~uint64_t(0);  // the frame of the last on-screen interact press
    uint64_t _crouchPushedFrame = ~uint64_t(0);    // and of the last on-screen crouch press
    bool _cursorLock = false;  // lock the pointer on creation
    std::unique_ptr<PlayerInputActions> _playerInputActions;
};

// Stops the configured player-input component from switching control schemes on its own.
class MobileDisableAutoSwitchControls : public Behaviour {
public:
    static void Reflect(TypeBuilder<MobileDisableAutoSwitchControls>& t) {
        t.Field("playerInput", &MobileDisableAutoSwitchControls::playerInput);
    }
    void Start() override {
        if (playerInput) playerInput->SetNeverAutoSwitchControlSchemes(true);
    }

private:
    Ref<input::PlayerInput> playerInput;
};

}  // namespace ovelka

// PhysicsFirstPersonController.h: the rigid-body player rig. Turns the body and pitches the camera target from the
// look input, drives the horizontal velocity from the move input through velocity changes, caps the upward speed,
// crouches by squashing the body's height and bobs the camera target while moving. Needs a PlayerInput and a
// Rigidbody on its object.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/PlayerInput.h"
#include "platform/physics/Rigidbody.h"

namespace ovelka {

class PhysicsFirstPersonController : public Behaviour {
public:
    enum class PlayerState : uint8_t { visible = 0, hidden = 1 };

    static void Reflect(TypeBuilder<PhysicsFirstPersonController>& t);

    // The player-input component's current control scheme is "KeyboardMouse".
    bool IsCurrentDeviceMouse() const;
    bool IsPlayerHidden() const { return _playerState == PlayerState::hidden; }
    // Hides or shows the player: flips the state, crouches if asked, and brings the body to position facing the
    // yaw rotation (degrees) over 0.1 seconds.
    void TogglePlayerState(vec3 position, bool crouch, float rotation);
    // Adds 360 below -360, then subtracts 360 above 360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);

    // The look from the fingers on the screen (the look on Android): the movement of the one finger, or of the
    // second of two, while it is on the right half of the screen, with y negated; otherwise (0, 0).
    vec2 TouchLookInput() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    PlayerState _playerState = PlayerState::visible;

private:
    static constexpr float kMaxSpeed = 100;  // the fastest a scene may give
    float _moveSpeed = 4;            // [Limit: 0..kMaxSpeed] [Units: units/s]
    float _sprintSpeed = 6;          // [Limit: 0..kMaxSpeed] [Units: units/s]
    float _rotationSpeed = 1;        // look gain
    float _speedChangeRate = 10;     // kept for scene files; the motion does not use it
    float _crouchMoveSpeed = 3;      // [Limit: 0..kMaxSpeed] [Units: units/s]
    bool _isCrouching = false;
    float _initialYScale = 1;        // the body's vertical local scale on the first frame
    float _crouchScale = 0.5f;       // the body's vertical local scale while crouched
    float _bobbingSpeed = 0.18f;     // radians per physics step: the upper bound of the bob's phase step
    float _bobbingAmount = 0.2f;     // units: the bob's amplitude
    float _defaultHeadPosition = 2;  // the camera target's resting local height; its own height on the first frame
    float _timer = 0;                // radians: the bob's phase
    float _maxDashYSpeed = 10;       // units per second: cap of the upward speed; 0 or less: no cap

public:
    Ref<GameObject> _tavimoCameraTarget;  // the camera's follow target, a child of the body
    float TopClamp = 90;                  // degrees: the highest pitch
    float BottomClamp = -90;              // degrees: the lowest pitch

private:
    void CameraRotation();
    void Crouch();
    void Move();
    void CapUpwardSpeed();
    void HeadBob();

    float _tavimoTargetPitch = 0;   // degrees
    float _rotationVelocity = 0;    // degrees: the body's yaw, accumulated from the look
    float _maxVelocityChange = 10;  // units per second: per-axis limit of one step's velocity change
    float _currentSpeed = 0;        // units per second, chosen in the current physics step
    static constexpr float _threshold = 0.01f;  // the smallest squared look input that turns the view
    Ref<input::PlayerInput> _playerInput;
    Ref<GameObject> _mainCamera;
    Ref<Rigidbody> _rb;
    Ref<anim::Animator> _animator;
};

OVELKA_ENUM(PhysicsFirstPersonController::PlayerState, {PhysicsFirstPersonController::PlayerState::visible, "visible"},
            {PhysicsFirstPersonController::PlayerState::hidden, "hidden"})

}  // namespace ovelka

/*
 * Turns input into motion on two clocks. Each frame Update() turns the look into a camera pitch
 * and a body yaw and toggles the crouch; each physics step FixedUpdate() picks a speed, pushes the
 * body's horizontal velocity toward it, caps its rise and bobs the camera target. Hiding through
 * TogglePlayerState() stops both paths while tweens carry the body to its place. Awake() must have
 * found the rigid body before a step can move it, and Start() records the standing height and head
 * height that crouching and bobbing return to.
 */
#include "PhysicsFirstPersonController.h"

#include <charconv>
#include <cmath>

#include "InputManager.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/Tweens.h"

namespace ovelka {

namespace {

constexpr float kTwoPi = 6.2831855f;

// Without an input manager the input reads as zero, so Move() brakes the body and HeadBob() rests
// the camera.
vec2 MoveInput() {
    const InputManager* input = InputManager::Instance();
    return input ? input->GetMoveInput() : vec2(0);
}

}  // namespace

void PhysicsFirstPersonController::Reflect(TypeBuilder<PhysicsFirstPersonController>& t) {
    using C = PhysicsFirstPersonController;
    t.Field("_playerState", &C::_playerState)
        .Field("_moveSpeed", &C::_moveSpeed, {0, kMaxSpeed, "units/s"})
        .Field("_sprintSpeed", &C::_sprintSpeed, {0, kMaxSpeed, "units/s"})
        .Field("_rotationSpeed", &C::_rotationSpeed)
        .Field("_speedChangeRate", &C::_speedChangeRate)
        .Field("_crouchMoveSpeed", &C::_crouchMoveSpeed, {0, kMaxSpeed, "units/s"})
        .Field("_crouchScale", &C::_crouchScale)
        .Field("_bobbingSpeed", &C::_bobbingSpeed)
        .Field("_bobbingAmount", &C::_bobbingAmount)
        .Field("_defaultHeadPosition", &C::_defaultHeadPosition)
        .Field("_timer", &C::_timer)
        .Field("_maxDashYSpeed", &C::_maxDashYSpeed)
        .Field("_tavimoCameraTarget", &C::_tavimoCameraTarget)
        .Field("TopClamp", &C::TopClamp)
        .Field("BottomClamp", &C::BottomClamp);
}

// Decides in CameraRotation() whether look input is scaled by frame time; without a PlayerInput
// the answer is false.
bool PhysicsFirstPersonController::IsCurrentDeviceMouse() const {
    return _playerInput && _playerInput->CurrentControlScheme() == "KeyboardMouse";
}

float PhysicsFirstPersonController::ClampAngle(float angle, float min, float max) {
    // One turn at most is taken off: 370 becomes 10, but 725 becomes 365 and is then held at max.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return angle < min ? min : angle > max ? max : angle;
}

void PhysicsFirstPersonController::Awake() {
    _rb = GetComponent<Rigidbody>();
    _animator = gameObject().GetComponentInChildren<anim::Animator>();  // not used by any step
    _playerInput = GetComponent<input::PlayerInput>();
    if (!_mainCamera) _mainCamera = engine().scene().MainCamera();  // not used by any step
}

void PhysicsFirstPersonController::Start() {
    // Taken before any crouch has squashed the body, since Crouch() scales back to this value when
    // standing up.
    _initialYScale = transform().LocalScale().y;
    // Overrides a height loaded from the scene; HeadBob() measures its offsets from this one.
    if (_tavimoCameraTarget) _defaultHeadPosition = _tavimoCameraTarget->transform().LocalPosition().y;
    // Mouse presses make touches too; the input layer tracks every touch with its finger anyway.
    if (auto* input = engine().Get<input::InputSystem>()) input->SetTouchSimulation(true);
}

void PhysicsFirstPersonController::Update() {
    CameraRotation();
    const InputManager* input = InputManager::Instance();
    // Crouch() is a toggle, so each frame on which this input reads true flips the stance.
    if (!IsPlayerHidden() && input && input->GetCrouchInput()) Crouch();
    if (DebugDraw& draw = engine().debugDraw(); draw.Enabled())
        draw.AddLine(transform().Position(), transform().Position() + transform().Forward(), Color{1, 0, 0, 1});
}

void PhysicsFirstPersonController::FixedUpdate() {
    // Move() and CapUpwardSpeed() use _rb without testing it, so this check has to stay ahead of
    // them.
    if (IsPlayerHidden() || !_rb) return;
    Move();
    CapUpwardSpeed();
    HeadBob();
}

vec2 PhysicsFirstPersonController::TouchLookInput() const {
    const auto* input = engine().Get<input::InputSystem>();
    if (!input) return vec2(0);
    const input::Touches& touches = input->GetTouches();
    const int fingers = touches.ActiveCount();
    // Past this point the count is 1 or 2, and the search below relies on at least that many
    // touches answering IsActive(), as touch is dereferenced without a null test.
    if (fingers != 1 && fingers != 2) return vec2(0);
    // The first active touch of one finger, the second of two.
    const input::Touch* touch = nullptr;
    int seen = 0;
    for (const input::Touch& t : touches.All())
        if (t.IsActive() && ++seen == fingers) {
            touch = &t;
            break;
        }
    if (fingers == 1) {
        char text[32];
        // to_chars writes no terminating zero, so the text's length comes from the returned end
        // pointer.
        const char* end = std::to_chars(text, text + sizeof text, touch->position.x).ptr;
        engine().log().Info(std::string_view(text, size_t(end - text)));
    }
    // On a screen 1080 wide the limit is 540: a touch at 541 turns the view, one at 540 does not.
    if (touch->position.x > float(input->GetScreen().width / 2)) return {touch->delta.x, -touch->delta.y};
    return vec2(0);
}

void PhysicsFirstPersonController::CameraRotation() {
    if (IsPlayerHidden()) return;
#ifdef __ANDROID__
    const vec2 look = TouchLookInput();
#else
    const InputManager* input = InputManager::Instance();
    const vec2 look = input ? input->GetLookInput() : vec2(0);
#endif
    // The threshold is compared with a squared length, so 0.01 ignores look input shorter than
    // 0.1.
    if (glm::dot(look, look) < _threshold) return;
    // Mouse input is applied as it comes, while other input counts as a rate and is multiplied by
    // the frame time. The unscaled time keeps the turn speed independent of the time scale.
    const float gain = IsCurrentDeviceMouse() ? 1.0f : engine().time().UnscaledDeltaTime();
    _tavimoTargetPitch += look.y * _rotationSpeed * gain;
    _rotationVelocity += look.x * _rotationSpeed * gain;
    // The stored pitch itself is clamped, not just the angle shown: at 85 with 10 more it stays at
    // 90, so looking back responds at once instead of first undoing the excess.
    _tavimoTargetPitch = ClampAngle(_tavimoTargetPitch, BottomClamp, TopClamp);
    // Pitch goes to the camera target alone and yaw to the body, so the body stays upright and
    // Move() can take its direction from the body's transform.
    if (_tavimoCameraTarget) _tavimoCameraTarget->transform().SetLocalEulerAngles({_tavimoTargetPitch, 0, 0});
    if (_rb) _rb->MoveRotation(FromEuler({0, _rotationVelocity, 0}));
}

void PhysicsFirstPersonController::Crouch() {
    // The flag still holds the old stance here, so it selects the height to leave for; it flips
    // only afterwards. Move() uses the crouch speed from the flip on, before the 0.2 second tween
    // ends.
    tween::ScaleY(transform(), _isCrouching ? _initialYScale : _crouchScale, 0.2f);
    _isCrouching = !_isCrouching;
}

void PhysicsFirstPersonController::Move() {
    const InputManager* input = InputManager::Instance();
    // Crouching wins over sprinting.
    if (_isCrouching)
        _currentSpeed = _crouchMoveSpeed;
    else if (input && input->GetSprintInput())
        _currentSpeed = _sprintSpeed;
    else
        _currentSpeed = _moveSpeed;
    const vec2 move = MoveInput();
    vec3 direction(move.x, 0, move.y);
    const float length = glm::length(direction);
    // Any input beyond the tiny limit gets length 1, so a diagonal (1, 1) is no faster than (1,
    // 0), and a half-pushed stick gives full speed. The limit avoids dividing by zero.
    direction = length > 1e-5f ? direction / length : vec3(0);
    const vec3 target = transform().TransformDirection(direction) * _currentSpeed;

    // The force is the gap between wanted and present velocity, so releasing the input brakes the
    // body. Going from -6 to 6 on one axis needs 12, is cut to 10 and finishes in a later step.
    vec3 change = target - _rb->Velocity();
    change.x = glm::clamp(change.x, -_maxVelocityChange, _maxVelocityChange);
    change.z = glm::clamp(change.z, -_maxVelocityChange, _maxVelocityChange);
    // Leaves vertical motion to gravity and other forces.
    change.y = 0;
    _rb->AddForce(change, ForceMode::VelocityChange);
}

void PhysicsFirstPersonController::CapUpwardSpeed() {
    if (_maxDashYSpeed <= 0) return;
    const vec3 velocity = _rb->Velocity();
    if (velocity.y > _maxDashYSpeed) _rb->SetVelocity({velocity.x, _maxDashYSpeed, velocity.z});
}

void PhysicsFirstPersonController::HeadBob() {
    const vec2 move = MoveInput();
    // Drawn before the target check, so every call takes one random number even when nothing bobs.
    // With the default speed the step lies between 0.09 and 0.18.
    const float step = engine().random().Range(_bobbingSpeed * 0.5f, _bobbingSpeed);
    if (!_tavimoCameraTarget) return;
    Transform& target = _tavimoCameraTarget->transform();
    vec3 local = target.LocalPosition();
    if (move.x == 0 && move.y == 0) {
        // Phase zero makes the next walk start from the resting height, since sin(0) is 0.
        _timer = 0;
        local.y = _defaultHeadPosition;
    } else {
        const float wave = std::sin(_timer);
        _timer += step;
        if (_timer > kTwoPi) _timer -= kTwoPi;
        // The input's strength scales the bob and is capped at 1: with the defaults, full input at
        // the wave's peak gives 2 + 1 * 0.2 * 1 = 2.2.
        local.y = _defaultHeadPosition + std::min(std::abs(move.x) + std::abs(move.y), 1.0f) * _bobbingAmount * wave;
    }
    target.SetLocalPosition(local);
}

void PhysicsFirstPersonController::TogglePlayerState(vec3 position, bool crouch, float rotation) {
    // Flipped first, so from here on a hidden player gets no look, crouch input or physics steps
    // that would work against the tweens.
    _playerState = IsPlayerHidden() ? PlayerState::visible : PlayerState::hidden;
    // This toggles too: passing true for a player who is already crouched makes them stand up.
    if (crouch) Crouch();
    tween::Move(transform(), position, 0.1f);
    tween::Rotate(transform(), vec3(0, rotation, 0), 0.1f, tween::RotateMode::Fast);
    if (_tavimoCameraTarget) tween::LocalRotate(_tavimoCameraTarget->transform(), vec3(0), 0.1f);
    // The look goes on from the new orientation.
    _rotationVelocity = rotation;
    // Matches the level view the tween ends in; otherwise the next look input would jump back to
    // the old pitch.
    _tavimoTargetPitch = 0;
}

}  // namespace ovelka

/*
 * Turns joystick input into one velocity per frame and hands it to the CharacterController. The
 * order within Update matters: the horizontal step writes the whole velocity, the air step then
 * sets its vertical part, and only after that is the body moved. The bob is driven by the speed of
 * the previous move, and its completed steps trigger the footsteps. Hiding and respawning bypass
 * the velocity and act on the Transform, through tweens and direct position writes. The delayed
 * endings, hiding the stamina bar and finishing a respawn, wait in sequences beside the frame
 * loop.
 */
#include "MovementController.h"

#include <cmath>

#include "CameraLook.h"
#include "InputManager.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace ovelka {

namespace {
constexpr float kStillSquared = 9.9999994e-11f;  // 1e-5 squared in single precision: a target this short is none
constexpr float kFootstepVolume = 0.7f;
constexpr float kCrouchTweenSeconds = 0.2f;
constexpr float kHideTweenSeconds = 0.1f;
constexpr int kStaminaBarHideMs = 1000;
constexpr int kRespawnMs = 1000;
}  // namespace

void MovementController::Reflect(TypeBuilder<MovementController>& t) {
    t.Field("m_Joystick", &MovementController::m_Joystick)
        .Field("_canSprint", &MovementController::_canSprint)
        .Field("_sprintDuration", &MovementController::_sprintDuration)
        .Field("_sprintCooldown", &MovementController::_sprintCooldown)
        .Field("m_Acceleration", &MovementController::m_Acceleration)
        .Field("m_WalkSpeed", &MovementController::m_WalkSpeed, {0, kMaxSpeed, "units/s"})
        .Field("m_RunSpeed", &MovementController::m_RunSpeed, {0, kMaxSpeed, "units/s"})
        .Field("m_CrouchSpeed", &MovementController::m_CrouchSpeed, {0, kMaxSpeed, "units/s"})
        .Field("m_CrouchDelay", &MovementController::m_CrouchDelay)
        .Field("m_CrouchHeight", &MovementController::m_CrouchHeight, {0, 1, ""})
        .Field("m_JumpForce", &MovementController::m_JumpForce)
        .Field("m_Gravity", &MovementController::m_Gravity, {0, kMaxSpeed, "units/s"})
        .Field("m_LandMomentum", &MovementController::m_LandMomentum, {0, 60, "s"})
        .Field("m_FootStepSounds", &MovementController::m_FootStepSounds)
        .Field("m_JumpSound", &MovementController::m_JumpSound)
        .Field("m_LandSound", &MovementController::m_LandSound)
        .Field("m_WalkBob", &MovementController::m_WalkBob)
        .Field("m_IdleBob", &MovementController::m_IdleBob)
        .Field("_playerState", &MovementController::_playerState)
        .Field("External_Input_Movement", &MovementController::External_Input_Movement)
        .Field("_staminaBar", &MovementController::_staminaBar)
        .Method("Input_Sprint", &MovementController::SetInput_Sprint);
}

void MovementController::Awake() {
    // The required companions, unless the scene gave them already.
    if (!GetComponent<CharacterController>()) gameObject().AddComponent<CharacterController>();
    if (!GetComponent<AudioSource>()) gameObject().AddComponent<AudioSource>();
    if (!GetComponent<CameraLook>()) gameObject().AddComponent<CameraLook>();
}

void MovementController::Start() {
    m_Camera = gameObject().GetComponentInChildren<render::Camera>();
    m_AudioSource = GetComponent<AudioSource>();
    m_CharacterController = GetComponent<CharacterController>();
    m_CameraLook = GetComponent<CameraLook>();

    // Clamped before it is copied to _currentSprintTime below, so the player starts with full
    // stamina of at most 5 s.
    _sprintDuration = glm::clamp(_sprintDuration, 0.0f, 5.0f);
    m_OriginalScale = transform().LocalScale();
    // Serves as both the length of the speed ramp and its resting value: a ramp runs whenever
    // m_LandMomentum differs from it.
    m_OriginalLandMomentum = m_LandMomentum;
    _currentSprintTime = _sprintDuration;

    m_WalkBob.Setup();
    m_IdleBob.Setup();
}

void MovementController::Update() {
    UpdateWalkBob();
    // Hiding stops everything below, including stamina and respawn movement. The bob above still
    // runs, and its offset changes add up until the first visible frame applies them.
    if (_playerState == PlayerState::Hidden) return;
    Handle_InputMovement();
    Handle_AirMovement();
    if (InputManager* input = InputManager::Instance(); input && input->GetCrouchInput()) Handle_Crouch();
    Handle_Step();
    UpdateStaminaBar();
    if (m_CharacterController) m_CharacterController->Move(m_MovementDirection * engine().time().DeltaTime());
    if (m_Camera) {
        Transform& head = m_Camera->transform();
        // Added to the present position, not set, because the bob delivers changes of offset.
        head.SetLocalPosition(head.LocalPosition() + m_HeadMovement);
    }
    m_HeadMovement = vec3(0);
    Handle_Respawn();
}

float MovementController::m_MovementVelocity() const {
    if (!m_CharacterController) return 0;
    const vec3 v = m_CharacterController->Velocity();
    // The vertical part is left out, so falling straight down does not count as walking.
    return std::sqrt(v.x * v.x + v.z * v.z);
}

vec2 MovementController::Input_Movement() const {
    return m_Joystick ? vec2(m_Joystick->Horizontal(), m_Joystick->Vertical()) : vec2(0);
}

bool MovementController::m_OnLanded() const {
    return m_IsFloating && m_MovementDirection.y < m_MinFallLand && m_CharacterController &&
           m_CharacterController->IsGrounded();
}

bool MovementController::m_OnJump() const {
    return m_CharacterController && !m_CharacterController->IsGrounded() && !m_IsFloating;
}

float MovementController::m_speed() const {
    // Crouching wins over sprinting.
    if (_isCrouching) return m_CrouchSpeed;
    return _inputSprint && _canSprint ? m_RunSpeed : m_WalkSpeed;
}

void MovementController::PlaySound(const AssetPath& clip, float volume) {
    if (!m_AudioSource) return;
    m_AudioSource->SetClip(clip);
    if (!m_AudioSource->Clip().Empty()) m_AudioSource->PlayOneShot(m_AudioSource->Clip(), volume);
}

void MovementController::UpdateWalkBob() {
    const float dt = engine().time().DeltaTime();
    const float v = m_MovementVelocity();
    // The walk bob runs while the body moves on the ground, and after that until it is back at
    // rest, so the head does not stop at a slant. Otherwise the idle bob runs when standing, or in
    // the air until it too has settled.
    if ((v > 0 && !m_IsFloating) || !m_WalkBob.BackAtRest()) {
        // A stopped walk bob settles at walking pace.
        m_HeadMovement += m_WalkBob.Update(dt, v == 0 ? m_WalkSpeed : v, m_WalkBob.range);
    } else if (v > 0 && m_IdleBob.BackAtRest()) {
        // Moving through the air: no bob.
    } else {
        m_HeadMovement += m_IdleBob.Update(dt, 1, m_IdleBob.range);
    }
}

void MovementController::Handle_InputMovement() {
    const float dt = engine().time().DeltaTime();
    const vec2 input = Input_Movement();
    const float speed = m_speed();  // before the sprint bookkeeping: a change of it shows in the next frame
    Handle_Sprint();

    const vec3 forward = transform().Forward(), right = transform().Right();
    vec3 target = (forward * input.y + right * input.x) * speed;
    // Sprint held with the joystick at rest runs straight ahead: with the default run speed, 3
    // units/s along forward. m_speed() is asked again because Handle_Sprint may just have changed
    // _canSprint.
    if (_inputSprint && _canSprint && glm::dot(target, target) < kStillSquared) target = forward * m_speed();
    // This overwrites y as well, so Handle_AirMovement has to follow before the body is moved.
    m_MovementDirection = target;

    if (m_LandMomentum != m_OriginalLandMomentum) {
        // The clamp ends exactly on the original value, which lets the != test above stop the
        // ramp. With an original of 2, a momentum of 0.5 gives a quarter of the target speed.
        m_LandMomentum = glm::clamp(m_LandMomentum + dt, 0.0f, m_OriginalLandMomentum);
        // A ramp of no length is at its end at once.
        const float ramp = m_OriginalLandMomentum > 0 ? m_LandMomentum / m_OriginalLandMomentum : 1;
        m_MovementDirection.x *= ramp;
        m_MovementDirection.z *= ramp;
    }
}

void MovementController::Handle_Sprint() {
    if (_inputSprint) {
        // Repeated in each frame with sprint held, so a hide still waiting from an earlier refill
        // cannot keep the bar away.
        if (_staminaBar) _staminaBar->gameObject().SetActive(true);
        // Running is allowed again only from half stamina up: with a duration of 2, a press at 0.8
        // s left does not start a run, one at 1 s does. A run already going continues below half
        // until the stamina is used up.
        if (_currentSprintTime >= _sprintDuration * 0.5f) _canSprint = true;
        if (_currentSprintTime > 0) {
            _currentSprintTime -= engine().time().DeltaTime();
        } else {
            _canSprint = false;
        }
    } else {
        RegenerateSprintStamina();
        _canSprint = false;
    }
}

void MovementController::RegenerateSprintStamina() {
    // Returning when full also means that one refill starts the hide wait only once. With the
    // defaults of 2 and 2, each second restores 0.5 s of running, so empty to full takes 4 s.
    if (_inputSprint || _currentSprintTime >= _sprintDuration) return;
    const float dt = engine().time().DeltaTime();
    // A cooldown of 0 refills at once (and never divides 0 by 0 in a paused frame).
    _currentSprintTime += _sprintCooldown > 0 ? dt / _sprintCooldown : _sprintDuration;
    if (_currentSprintTime >= _sprintDuration) {
        _currentSprintTime = _sprintDuration;
        HideStaminaBarAfterRegeneration(engine(), _staminaBar);
    }
}

// The waiting tail of a regeneration step: started only when the step fills the stamina, so a frame without
// sprint allocates nothing.
RealtimeSequence MovementController::HideStaminaBarAfterRegeneration(Engine&, Ref<ui::Slider> bar) {
    co_await WaitMs(kStaminaBarHideMs);
    // The slider may be destroyed during the wait, so it is tested only now. Nothing here touches
    // the controller, which may be gone too.
    if (bar) bar->gameObject().SetActive(false);
}

void MovementController::UpdateStaminaBar() {
    if (!_staminaBar) return;
    // No stamina at all (a duration of 0) shows an empty bar.
    _staminaBar->SetValue(_sprintDuration > 0 ? _currentSprintTime / _sprintDuration : 0);
}

void MovementController::Handle_AirMovement() {
    if (m_OnLanded()) {
        m_LandMomentum = 0;
        PlaySound(m_LandSound, 1.0f);
    }
    if (!m_CharacterController) return;
    if (m_CharacterController->IsGrounded()) {
        m_IsFloating = false;
        // A small downward speed instead of 0 keeps the body in contact on a slope that falls away
        // by less than 1 unit per second.
        m_MovementDirection.y = m_StickToGround;
    } else {
        m_IsFloating = true;
        const bool onlyAbove = m_CharacterController->Flags() == CollisionFlags::Above;
        // Per frame, not per second: the vertical speed starts each frame at 0, so the fall is at m_Gravity.
        m_MovementDirection.y = (onlyAbove ? 0 : m_MovementDirection.y) - m_Gravity;
    }
}

void MovementController::Handle_Crouch() {
    // Both targets are fixed scales, so repeated toggles do not drift. m_CrouchHeight is the scale
    // itself, not a factor: 0.5 gives 0.5 even if the original was 1.5.
    tween::ScaleY(transform(), _isCrouching ? m_OriginalScale.y : m_CrouchHeight, kCrouchTweenSeconds);
    // Flips at once, so the speed changes before the 0.2 s tween has ended.
    _isCrouching = !_isCrouching;
}

void MovementController::Handle_Step() {
    if (m_FootStepSounds.empty() || !m_WalkBob.StepCompleted()) return;
    // The upper bound is exclusive, so the index stays inside the list; the empty list has
    // returned above.
    const int i = engine().random().Range(0, int(m_FootStepSounds.size()));
    PlaySound(m_FootStepSounds[size_t(i)], kFootstepVolume);
}

void MovementController::TogglePlayerState(vec3 position, bool crouch, float rotation) {
    // A flip, not a set: calls must come in pairs, and a crouch asked for on the way in must be
    // asked for again on the way out.
    _playerState = _playerState == PlayerState::Visible ? PlayerState::Hidden : PlayerState::Visible;
    if (crouch) Handle_Crouch();
    tween::Move(transform(), position, kHideTweenSeconds);
    tween::Rotate(transform(), vec3(0, rotation, 0), kHideTweenSeconds, tween::RotateMode::Fast);
    if (m_Camera) tween::LocalRotate(m_Camera->transform(), vec3(0), kHideTweenSeconds);
}

void MovementController::RespawnPlayer(vec3 position) { Respawn(engine(), this, position); }

RealtimeSequence MovementController::Respawn(Engine&, Ref<MovementController> player, vec3 position) {
    player->_respawning = true;
    player->_respawnPosition = position;
    co_await WaitMs(kRespawnMs);
    // The player may have been destroyed during the wait.
    if (!player) co_return;
    // Time ends the respawn, not arrival.
    player->_respawning = false;
    player->_playerState = PlayerState::Visible;
}

void MovementController::Handle_Respawn() {
    if (!_respawning) return;
    const vec3 position = transform().Position();
    const vec3 toTarget = _respawnPosition - position;
    const float distance = glm::length(toTarget);
    const float step = _respawnSpeed * engine().time().DeltaTime();
    // Runs after the controller's move, so once there the body is put back on the spot each
    // visible frame until the time is up. At 1000 units/s a frame of 0.02 s covers 20 units; a
    // shorter rest lands exactly. A distance of 0 takes the first branch too, so the division
    // never sees it.
    transform().SetPosition(distance <= step ? _respawnPosition : position + toTarget / distance * step);
}

}  // namespace ovelka

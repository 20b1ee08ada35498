// MovementController.h: moves the player's body: walk, run on stamina, crouch, fall, head bob and footsteps; hides
// and shows the player, and moves the body to a respawn point. Needs a CharacterController, an AudioSource and a
// CameraLook on its object (added with it when missing).
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/controls/HeadBob.h"
#include "platform/controls/Joystick.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"

namespace ovelka {

class CameraLook;

class MovementController : public Behaviour {
public:
    enum class PlayerState { Visible = 0, Hidden = 1 };

    static void Reflect(TypeBuilder<MovementController>& t);
    void Awake() override;
    void Start() override;
    void Update() override;

    // Properties.
    bool Input_Sprint() const { return _inputSprint; }
    void SetInput_Sprint(bool held) { _inputSprint = held; }
    bool Input_Jump() const { return _inputJump; }
    void SetInput_Jump(bool held) { _inputJump = held; }
    bool Input_Crouch() const { return _inputCrouch; }
    void SetInput_Crouch(bool held) { _inputCrouch = held; }
    float Walk_Speed() const { return m_WalkSpeed; }
    void SetWalk_Speed(float speed) { m_WalkSpeed = speed; }
    float Run_Speed() const { return m_RunSpeed; }
    void SetRun_Speed(float speed) { m_RunSpeed = speed; }
    float Crouch_Speed() const { return m_CrouchSpeed; }
    void SetCrouch_Speed(float speed) { m_CrouchSpeed = speed; }
    float Jump_Force() const { return m_JumpForce; }
    void SetJump_Force(float force) { m_JumpForce = force; }
    float Acceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration) { m_Acceleration = acceleration; }
    float Land_Momentum() const { return m_LandMomentum; }
    void SetLand_Momentum(float momentum) { m_LandMomentum = momentum; }

    // Read-only properties.
    float m_MovementVelocity() const;  // horizontal speed of the controller's last move
    vec2 Input_Movement() const;       // the joystick's (horizontal, vertical), or (0, 0) without one
    bool m_IsWalking() const { return m_MovementVelocity() > 0; }
    bool m_OnLanded() const;
    bool m_OnJump() const;
    float m_speed() const;             // the target speed: crouch, run or walk

    // Plays clip once at volume on the controller's own audio source, making it the source's clip.
    void PlaySound(const AssetPath& clip, float volume);

    // Stamina, hiding and respawn.
    bool IsPlayerHidden() const { return _playerState == PlayerState::Hidden; }
    // Flips visible and hidden, toggles the crouch when asked, and tweens the body to position and yaw rotation
    // (degrees) and the camera to look straight ahead, over 0.1 s.
    void TogglePlayerState(vec3 position, bool crouch, float rotation);
    // For the next 1000 ms of real time moves the body toward position at the respawn speed in every visible
    // frame; then the player is visible.
    void RespawnPlayer(vec3 position);
    void RegenerateSprintStamina();
    void UpdateStaminaBar();

    float CurrentSprintTime() const { return _currentSprintTime; }
    bool CanSprint() const { return _canSprint; }
    bool IsCrouching() const { return _isCrouching; }
    bool IsRespawning() const { return _respawning; }
    const controls::BobGenerator& WalkBob() const { return m_WalkBob; }
    const controls::BobGenerator& IdleBob() const { return m_IdleBob; }

private:
    void UpdateWalkBob();
    void Handle_InputMovement();
    void Handle_Sprint();
    void Handle_AirMovement();
    void Handle_Crouch();
    void Handle_Step();
    void Handle_Respawn();
    static RealtimeSequence HideStaminaBarAfterRegeneration(Engine& engine, Ref<ui::Slider> bar);
    static RealtimeSequence Respawn(Engine& engine, Ref<MovementController> player, vec3 position);

    bool _inputSprint = false;
    bool _inputJump = false;   // stored only: there is no jump
    bool _inputCrouch = false; // stored only: the input manager drives the crouch
    Ref<controls::Joystick> m_Joystick;
    bool _canSprint = true;
    float _sprintDuration = 2;     // [Limit: 0..5] [Units: s] full stamina, in seconds of running
    float _sprintCooldown = 2;     // stamina returns at 1 / this seconds of running per second
    float _currentSprintTime = 0;  // [Units: s] stamina left
    float m_Acceleration = 1;      // stored only: the velocity takes its target at once
    // The fastest speed a scene may give: far beyond a run, and short of what one physics step can sweep.
    static constexpr float kMaxSpeed = 100;
    float m_WalkSpeed = 1;         // [Limit: 0..kMaxSpeed] [Units: units/s]
    float m_RunSpeed = 3;          // [Limit: 0..kMaxSpeed] [Units: units/s]
    float m_CrouchSpeed = 0.5f;    // [Limit: 0..kMaxSpeed] [Units: units/s]
    float m_CrouchDelay = 0.5f;    // not read
    float m_CrouchHeight = 1;      // [Limit: 0..1] the body's vertical scale while crouched (1: no squash)
    float m_JumpForce = 1;         // not read
    float m_Gravity = 10;          // [Limit: 0..kMaxSpeed] [Units: units/s] the falling speed
    float m_LandMomentum = 2;      // [Limit: 0..60] [Units: s] the landing ramp; at rest it equals its value on the first frame
    std::vector<AssetPath> m_FootStepSounds;
    AssetPath m_JumpSound;  // never played
    AssetPath m_LandSound;
    controls::BobGenerator m_WalkBob;
    controls::BobGenerator m_IdleBob;
    Ref<render::Camera> m_Camera;  // the first on the body or among its children
    Ref<CharacterController> m_CharacterController;
    Ref<CameraLook> m_CameraLook;
    Ref<AudioSource> m_AudioSource;
    vec3 m_MovementDirection{0};  // [Units: units/s] the body's velocity this frame
    vec3 m_HeadMovement{0};       // camera offset change gathered since it was last applied
    vec3 m_OriginalScale{1};
    static constexpr float m_StickToGround = -1;  // [Units: units/s] the vertical speed while grounded
    float m_MinFallLand = -10;    // [Units: units/s] a touchdown below this vertical speed is a landing
    float m_OriginalLandMomentum = 2;
    bool m_IsFloating = false;    // not grounded at the last vertical step
    bool _isCrouching = false;
    PlayerState _playerState = PlayerState::Visible;
    vec2 External_Input_Movement{0};  // not read
    Ref<ui::Slider> _staminaBar;
    bool _respawning = false;
    float _respawnSpeed = 1000;   // [Units: units/s]
    vec3 _respawnPosition{0};
};

OVELKA_ENUM(MovementController::PlayerState, {MovementController::PlayerState::Visible, "Visible"},
            {MovementController::PlayerState::Hidden, "Hidden"})

}  // namespace ovelka

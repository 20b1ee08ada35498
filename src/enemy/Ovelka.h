// Ovelka.h: the ghost. A five-state machine evaluated every frame drives the object's navigation agent, animator and
// audio sources: she idles until woken, patrols a ring of waypoints, sees the player in a cone, chases, kills through
// the jump scare and retreats; noises send her to look around where they were made.
//
// Needs on its own object a NavMeshAgent, an Animator (triggers and first-layer states "Patrol", "Chase", "Attack"),
// an AudioSource (the anklet bells) and a Jumpscare; on the player's object a GodMode and a MovementController.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeBuilder.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collision.h"

namespace ovelka {

class Jumpscare;
class MovementController;

class Ovelka : public Behaviour {
public:
    enum class State : int32_t { Patrol = 0, Chase = 1, Attack = 2, Idle = 3, Investigate = 4 };

    static void Reflect(TypeBuilder<Ovelka>& t);
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Whether the player is inside the sight cone, within _chaseDistance, visible and unobstructed (one hit on the
    // "NotObstacle" layer in front of the player is looked through). No side effects.
    bool IsPlayerInSight() const;
    // Sends the agent to the next waypoint of the ring at the patrol speed; nothing while Idle or without waypoints.
    void GoToNextWaypoint();
    // The retreat after a kill (real time): warped to a random respawn point and Idle at once, Patrol 5000 ms later.
    void StopPatroling();
    // An alert on the player's current position, at once: she investigates there.
    void OvelkaAlert();
    // Wakes her: after _activationDelay seconds (real time) the anklet bells, the murmur loop and Patrol.
    void ActivateOvelka();
    // Plays one murmur, picked at random, on _randomSoundSource.
    void PlayRandomSound();

    State CurrentState() const { return currentState; }
    // What the developer overlay shows of her.
    float ChaseDistance() const { return _chaseDistance; }
    float AttackDistance() const { return _attackDistance; }
    float FieldOfViewAngle() const { return fieldOfViewAngle; }
    const std::vector<Ref<Transform>>& Waypoints() const { return waypoints; }
    const Transform* PlayerTransform() const { return _playerTransform.Get(); }
    // Her navigation agent, from her first frame on; null before it.
    const NavMeshAgent* Agent() const { return agent.Get(); }
    bool NoiseAlert() const { return _noiseAlert; }
    vec3 LastNoiseLocation() const { return _lastNoiseLocation; }
    int CurrentWaypointIndex() const { return currentWaypointIndex; }

private:
    void Idle();
    void Patrol();
    void Chase();
    void Attack();
    void InvestigateNoise();
    // The listener on NoiseMaker.NoiseMade (real time): the location at once, the alert 1000 ms later.
    void OvelkaAlert(vec3 position);
    GameSequence LookAroundNoiseLocation();
    GameSequence PlayRandomSoundsWithIntervals();
    static RealtimeSequence Retreat(Engine& engine, Ref<Ovelka> self);
    static RealtimeSequence Alert(Engine& engine, Ref<Ovelka> self);
    static RealtimeSequence Activate(Engine& engine, Ref<Ovelka> self, int delayMs);
    bool AnimatorIn(const char* state) const;
    void SetTrigger(const char* trigger);
    void ResetTrigger(const char* trigger);
    float DistanceToPlayer() const;

    State currentState = State::Idle;       // overwritten with Idle on the first frame
    static constexpr float kMaxDistance = NavMeshAgent::kMaxDistance, kMaxSpeed = NavMeshAgent::kMaxSpeed;
    int _activationDelay = 0;               // [Limit: 0..3600] [Units: s] from the wake-up event to patrolling
    std::vector<Ref<Transform>> _respawnPoints;  // where a kill sends her, one at random
    Ref<Transform> _playerTransform;        // the player's body
    Ref<MovementController> _playerController;   // taken from the player on the first frame
    std::vector<Ref<Transform>> waypoints;  // the patrol ring, in order, wrapped around
    float _chaseDistance = 10;              // [Limit: 0..kMaxDistance] [Units: m] sight range; a chase is given up beyond it
    float _attackDistance = 2;              // [Limit: 0..kMaxDistance] [Units: m] a chase turns into an attack at or below it
    float _patrolSpeed = 2;                 // [Limit: 0..kMaxSpeed] [Units: m/s]
    float _chaseSpeed = 5;                  // [Limit: 0..kMaxSpeed] [Units: m/s]
    float _investigateSpeed = 15;           // [Limit: 0..kMaxSpeed] [Units: m/s] running to a noise
    float fieldOfViewAngle = 120;           // [Limit: 0..360] [Units: degrees] full opening of the sight cone
    LayerSet obstacleMask;                  // what the sight ray hits: walls, doors and the player's own collider
    std::vector<AssetPath> _randomSounds;   // the murmurs
    Ref<NavMeshAgent> agent;                // own components, taken on the first frame
    Ref<anim::Animator> _animator;
    Ref<AudioSource> _payelAudioSource;     // the first audio source on her object: the anklet bells
    Ref<AudioSource> _randomSoundSource;    // plays the murmurs
    Ref<AudioSource> _chaseMusicAudioSource;
    int currentWaypointIndex = 0;           // the next waypoint to go to
    bool _noiseAlert = false;               // set by an alert; while set a chase is not given up by distance
    Ref<Jumpscare> _jumpScare;
    bool _isPlayerGod = false;              // the player's god flag, read once on the first frame
    vec3 _lastNoiseLocation{0};             // where an investigation goes
    bool _lookingAround = false;            // a look-around sequence is waiting: one per arrival at a noise
    mutable std::vector<RaycastHit> _hits;  // the sight ray's scratch
};

OVELKA_ENUM(Ovelka::State, {Ovelka::State::Patrol, "Patrol"}, {Ovelka::State::Chase, "Chase"},
            {Ovelka::State::Attack, "Attack"}, {Ovelka::State::Idle, "Idle"},
            {Ovelka::State::Investigate, "Investigate"})

}  // namespace ovelka

/*
 * Drives the ghost as a state machine: each Update runs the handler of currentState, which steers
 * the navigation agent, the animator triggers and the sounds. Seeing the player leads from Idle,
 * Patrol or Investigate to Chase, and coming within reach leads to Attack, which plays the jump
 * scare and warps her to a respawn point. Noises and the door event arrive through the
 * subscriptions made in Start and act after real-time waits, so the state can also change outside
 * Update. The handlers use the components fetched in Start without testing them.
 */
#include "Ovelka.h"

#include <cmath>
#include <cstdio>

#include "Jumpscare.h"
#include "NoiseMaker.h"
#include "game/SoundManager.h"
#include "interaction/DoorAutoClose.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/GodMode.h"
#include "player/MovementController.h"

namespace ovelka {

namespace {
constexpr int kRetreatMs = 5000;
constexpr int kAlertDelayMs = 1000;
// Waited in a GameSequence, whereas the two delays above run in real time.
constexpr float kLookAroundSeconds = 3;
constexpr float kArrivedDistance = 0.5f;     // [Units: m] a waypoint or a noise counts as reached below this
constexpr float kAttackHysteresis = 0.5f;    // [Units: m] an attack turns back into a chase beyond reach + this
constexpr float kMurmurMin = 5, kMurmurMax = 7;  // [Units: s] between murmur turns

// The angle between two directions in degrees; 0 when either is (nearly) zero.
float AngleBetween(vec3 a, vec3 b) {
    const float n = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (n < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. For (1, 0,
    // 0) and (0, 0, 1) the dot product is 0 and the result 90.
    return std::acos(glm::clamp(glm::dot(a, b) / n, -1.0f, 1.0f)) * 57.29578f;
}
}  // namespace

// OvelkaAlert is overloaded; the cast picks the form without a parameter for calls by name.
void Ovelka::Reflect(TypeBuilder<Ovelka>& t) {
    t.Field("currentState", &Ovelka::currentState)
        .Field("_activationDelay", &Ovelka::_activationDelay, {0, 3600, "s"})
        .Field("_respawnPoints", &Ovelka::_respawnPoints)
        .Field("_playerTransform", &Ovelka::_playerTransform)
        .Field("waypoints", &Ovelka::waypoints)
        .Field("_chaseDistance", &Ovelka::_chaseDistance, {0, kMaxDistance, "m"})
        .Field("_attackDistance", &Ovelka::_attackDistance, {0, kMaxDistance, "m"})
        .Field("_patrolSpeed", &Ovelka::_patrolSpeed, {0, kMaxSpeed, "m/s"})
        .Field("_chaseSpeed", &Ovelka::_chaseSpeed, {0, kMaxSpeed, "m/s"})
        .Field("_investigateSpeed", &Ovelka::_investigateSpeed, {0, kMaxSpeed, "m/s"})
        .Field("fieldOfViewAngle", &Ovelka::fieldOfViewAngle, {0, 360, "deg"})
        .Field("obstacleMask", &Ovelka::obstacleMask)
        .Field("_randomSounds", &Ovelka::_randomSounds)
        .Field("_randomSoundSource", &Ovelka::_randomSoundSource)
        .Field("_chaseMusicAudioSource", &Ovelka::_chaseMusicAudioSource)
        .Method("OvelkaAlert", static_cast<void (Ovelka::*)()>(&Ovelka::OvelkaAlert))
        .Method("ActivateOvelka", &Ovelka::ActivateOvelka)
        .Method("StopPatroling", &Ovelka::StopPatroling)
        .Method("GoToNextWaypoint", &Ovelka::GoToNextWaypoint)
        .Method("PlayRandomSound", &Ovelka::PlayRandomSound)
        .State("_noiseAlert", &Ovelka::_noiseAlert)
        .State("currentWaypointIndex", &Ovelka::currentWaypointIndex)
        .State("IsPlayerInSight", &Ovelka::IsPlayerInSight);
}

void Ovelka::Start() {
    GameObject& player = _playerTransform->gameObject();
    const GodMode* god = player.GetComponent<GodMode>();
    // Read once, on the first frame. For a god player the chase music and the jump scare are left
    // out.
    _isPlayerGod = god && god->IsGod();
    agent = GetComponent<NavMeshAgent>();
    _animator = GetComponent<anim::Animator>();
    _payelAudioSource = GetComponent<AudioSource>();
    _jumpScare = GetComponent<Jumpscare>();
    _playerController = player.GetComponent<MovementController>();
    currentWaypointIndex = 0;
    currentState = State::Idle;
    GoToNextWaypoint();
    SetTrigger("Patrol");
    NoiseMaker::NoiseMade.Add(this, [this](vec3 position) { OvelkaAlert(position); });
    DoorAutoClose::PlayerEntered.Add(this, [this] { ActivateOvelka(); });
}

// A handler that changes currentState does not run the new state's handler itself; that one has
// its turn at the next Update.
void Ovelka::Update() {
    switch (currentState) {
        case State::Patrol: Patrol(); break;
        case State::Chase: Chase(); break;
        case State::Attack: Attack(); break;
        case State::Idle: Idle(); break;
        case State::Investigate: InvestigateNoise(); break;
    }
}

void Ovelka::OnDisable() {
    // Deactivation ends the waiting look-around; the next arrival may start one again.
    _lookingAround = false;
}

// Runs the cheap tests first: angle, then distance, then the ray. All must pass, and a player who
// is hidden is not seen even in plain view.
bool Ovelka::IsPlayerInSight() const {
    const vec3 position = transform().Position();
    const vec3 v = _playerTransform->Position() - position;
    // Half the field of view lies on each side: 90 degrees admits angles below 45. The angle is
    // measured in space, so a height difference counts too.
    if (!(AngleBetween(v, transform().Forward()) < fieldOfViewAngle * 0.5f)) return false;
    const float d = glm::length(v);
    if (d > _chaseDistance) return false;
    const PhysicsWorld* physics = PhysicsWorld::Find(engine());
    if (!physics) return false;
    // When both stand on the same spot the direction is zero, which avoids a division by almost
    // nothing.
    const vec3 direction = d <= 1e-5f ? vec3(0) : v / d;
    // The ray starts 1 m above her origin but runs parallel to the line between the two origins.
    // The tests below take the hits as ordered from near to far.
    const size_t n = physics->RaycastAll(position + vec3(0, 1, 0), direction, _hits, _chaseDistance, obstacleMask.mask);
    if (n == 0) return false;
    const Transform* player = _playerTransform.Get();
    if (&_hits[0].transform() == player && !_playerController->IsPlayerHidden()) return true;
    // She sees through one NotObstacle object: that object and then the player counts as seen, two
    // of them before the player does not.
    if (_hits[0].gameObject().GetLayer() == layer::NotObstacle)
        return n > 1 && &_hits[1].transform() == player && !_playerController->IsPlayerHidden();
    return false;
}

// Heads for the waypoint at the index, then advances it: in a ring of three, index 2 is visited
// and 0 comes next. A null waypoint is passed over and the old destination stays. Idle blocks the
// call, so set the new state first.
void Ovelka::GoToNextWaypoint() {
    if (waypoints.empty() || currentState == State::Idle) return;
    agent->SetSpeed(_patrolSpeed);
    if (const Ref<Transform>& next = waypoints[currentWaypointIndex]) agent->SetDestination(next->Position());
    currentWaypointIndex = (currentWaypointIndex + 1) % int(waypoints.size());
}

void Ovelka::Idle() {
    if (!IsPlayerInSight()) return;
    currentState = State::Chase;
    ResetTrigger("Patrol");
    SetTrigger("Chase");
}

void Ovelka::Patrol() {
    if (_jumpScare->Scared()) return;
    // The animator lags behind the state, so this block can run for several frames; the isPlaying
    // tests keep the sounds from restarting each time.
    if (!AnimatorIn("Patrol")) {
        if (!_payelAudioSource->isPlaying()) _payelAudioSource->Play();
        if (_chaseMusicAudioSource && _chaseMusicAudioSource->isPlaying()) _chaseMusicAudioSource->Stop();
        SetTrigger("Patrol");
    }
    if (agent->RemainingDistance() < kArrivedDistance) GoToNextWaypoint();
    if (IsPlayerInSight()) {
        currentState = State::Chase;
        ResetTrigger("Patrol");
        SetTrigger("Chase");
    }
}

void Ovelka::Chase() {
    if (_jumpScare->Scared()) return;
    agent->SetSpeed(_chaseSpeed);
    agent->SetDestination(_playerTransform->Position());
    if (!AnimatorIn("Chase") && !_isPlayerGod) {
        if (_chaseMusicAudioSource && !_chaseMusicAudioSource->isPlaying()) _chaseMusicAudioSource->Play();
        SetTrigger("Chase");
    }
    const float d = DistanceToPlayer();
    // Distance alone decides here; she needs no sight of the player to attack.
    if (d <= _attackDistance) {
        currentState = State::Attack;
        ResetTrigger("Chase");
        SetTrigger("Attack");
        return;
    }
    if (IsPlayerInSight()) return;
    // Losing sight is not enough to give up. With a chase distance of 10 m, a player behind a wall
    // 8 m away is still followed.
    if (d > _chaseDistance && !_noiseAlert) {
        currentState = State::Patrol;
        GoToNextWaypoint();
        ResetTrigger("Chase");
        SetTrigger("Patrol");
    }
}

void Ovelka::Attack() {
    if (_jumpScare->Scared()) return;
    if (!AnimatorIn("Attack") && !_jumpScare->Scared() && !_isPlayerGod) {
        if (_chaseMusicAudioSource && _chaseMusicAudioSource->isPlaying()) _chaseMusicAudioSource->Stop();
        SetTrigger("Attack");
        // Raises its event while Scared is still clear, so the flag is set after the call. From
        // the next frame on it holds Patrol, Chase and Attack still.
        _jumpScare->PlayJumpScare();
        _jumpScare->SetScared(true);
        StopPatroling();
    }
    _payelAudioSource->Stop();
    // Her own position as destination makes her stop.
    agent->SetDestination(transform().Position());
    // The margin stops her flipping between the two states at the edge: with a reach of 2 m she
    // attacks at 2 m and chases again beyond 2.5 m.
    if (DistanceToPlayer() > _attackDistance + kAttackHysteresis) {
        currentState = State::Chase;
        ResetTrigger("Attack");
        SetTrigger("Chase");
    }
}

void Ovelka::StopPatroling() { Retreat(engine(), this); }

// Runs up to the wait before the caller goes on, so the warp and Idle take effect at once. The
// reference is tested again after the wait because she may be gone.
RealtimeSequence Ovelka::Retreat(Engine& engine, Ref<Ovelka> self) {
    // Without respawn points there is nowhere to go: she stays, and no return to Patrol is scheduled.
    if (self->_respawnPoints.empty()) co_return;
    // The upper bound must be exclusive, as the size itself is no valid index.
    const int i = engine.random().Range(0, int(self->_respawnPoints.size()));
    if (const Ref<Transform>& point = self->_respawnPoints[i]) self->agent->Warp(point->Position());
    self->currentState = State::Idle;
    co_await WaitMs(kRetreatMs);
    if (self) self->currentState = State::Patrol;
}

// Noise and investigation.

void Ovelka::OvelkaAlert(vec3 position) {
    // The target is put at height 0 and 1 m further along z: a noise at (2, 1.5, 4) gives (2, 0,
    // 5). It is stored before the delay, so a second noise within that second replaces the first.
    _lastNoiseLocation = vec3(position.x, 0, position.z + 1);
    Alert(engine(), this);
}

RealtimeSequence Ovelka::Alert(Engine&, Ref<Ovelka> self) {
    co_await WaitMs(kAlertDelayMs);
    if (!self) co_return;
    SoundManager::PlaySound(SoundEffectType::OvelkaAlert);
    self->_noiseAlert = true;
    self->currentState = State::Investigate;
}

// Called without a position, she goes to where the player is now, with no delay.
void Ovelka::OvelkaAlert() {
    _lastNoiseLocation = _playerTransform->Position();
    SoundManager::PlaySound(SoundEffectType::OvelkaAlert);
    _noiseAlert = true;
    currentState = State::Investigate;
}

void Ovelka::InvestigateNoise() {
    const vec3 destination = agent->Destination();
    // A new path is requested, and logged, only when the destination is more than 0.01 mm from the
    // noise; the limit is that distance squared.
    if (glm::dot(destination - _lastNoiseLocation, destination - _lastNoiseLocation) >= 1e-10f) {
        agent->SetSpeed(_investigateSpeed);
        agent->SetDestination(_lastNoiseLocation);
        char line[96];
        std::snprintf(line, sizeof line, "Ovelka is moving to noise location: (%.2f, %.2f, %.2f)",
                      _lastNoiseLocation.x, _lastNoiseLocation.y, _lastNoiseLocation.z);
        engine().log().Info(line);
    }
    if (!AnimatorIn("Chase") && !_isPlayerGod) {
        if (_chaseMusicAudioSource && !_chaseMusicAudioSource->isPlaying()) _chaseMusicAudioSource->Play();
        SetTrigger("Chase");
        _noiseAlert = false;
    }
    if (IsPlayerInSight()) {
        currentState = State::Chase;
        SetTrigger("Chase");
    }
    // The flag keeps a new wait from starting on every frame she stands at the spot.
    if (!_lookingAround && glm::distance(transform().Position(), _lastNoiseLocation) < kArrivedDistance) {
        engine().log().Info("looking around");
        LookAroundNoiseLocation();
    }
}

// Belongs to this behaviour and ends when it is deactivated, so it uses its members directly after
// the wait, unlike the real-time sequences, which hold a reference to her.
GameSequence Ovelka::LookAroundNoiseLocation() {
    if (IsPlayerInSight()) {
        currentState = State::Chase;
        SetTrigger("Chase");
        co_return;
    }
    _lookingAround = true;
    co_await WaitSeconds{kLookAroundSeconds};
    _lookingAround = false;
    currentState = State::Patrol;
    GoToNextWaypoint();
    SetTrigger("Patrol");
}

// Activation and murmurs.

void Ovelka::ActivateOvelka() { Activate(engine(), this, _activationDelay * 1000); }

RealtimeSequence Ovelka::Activate(Engine&, Ref<Ovelka> self, int delayMs) {
    co_await WaitMs(delayMs);
    if (!self) co_return;
    self->_payelAudioSource->Play();
    // The murmur loop belongs to her behaviour: an inactive ghost gets none (as her deactivation would end it).
    if (self->IsActiveAndEnabled()) self->PlayRandomSoundsWithIntervals();
    self->currentState = State::Patrol;
}

GameSequence Ovelka::PlayRandomSoundsWithIntervals() {
    for (;;) {
        // Draws a new pause for each turn. A turn that comes while a murmur still plays is
        // skipped, not made up for later.
        co_await WaitSeconds{engine().random().Range(kMurmurMin, kMurmurMax)};
        if (!_randomSoundSource->isPlaying()) PlayRandomSound();
    }
}

void Ovelka::PlayRandomSound() {
    if (_randomSounds.empty()) return;
    const int i = engine().random().Range(0, int(_randomSounds.size()));
    _randomSoundSource->PlayOneShot(_randomSounds[i], 1);
}

// Helpers.

bool Ovelka::AnimatorIn(const char* state) const { return _animator->IsInState(state); }
void Ovelka::SetTrigger(const char* trigger) { _animator->SetTrigger(trigger); }
void Ovelka::ResetTrigger(const char* trigger) { _animator->ResetTrigger(trigger); }

// A straight line that includes height and ignores walls, so it can be shorter than the way she
// has to walk.
float Ovelka::DistanceToPlayer() const { return glm::distance(transform().Position(), _playerTransform->Position()); }

}  // namespace ovelka

/*
 * Two triggers that fire once, for the player only, and share one sequence of scream, pause and
 * heartbeat. Each sets its flag before it starts anything, so a second entry does nothing.
 */
#include "DeadBody.h"

#include "game/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "player/MovementController.h"

namespace ovelka {

namespace {
constexpr int kHeartbeatMs = 300;
constexpr float kRemoveAfter = 60;  // [Units: s]

bool IsPlayer(const Collider& other) { return other.gameObject().GetComponent<MovementController>() != nullptr; }
}  // namespace

// The parameters are taken by value because they are used again after the wait. If goesLater is
// gone by then, the heartbeat still plays and nothing is scheduled for removal.
RealtimeSequence ScareAndHeartbeat(Engine& engine, vec3 screamAt, Ref<GameObject> goesLater) {
    SoundManager::ChangePosition(screamAt);
    SoundManager::PlaySound(SoundEffectType::JumpScare_0);
    co_await WaitMs(kHeartbeatMs);
    SoundManager::PlaySound(SoundEffectType::HeartBeat);
    if (goesLater) engine.scene().Destroy(goesLater.Get(), kRemoveAfter);
}

void DeadBody::Reflect(TypeBuilder<DeadBody>& t) { 
    t.Field("_animationTrigger", &DeadBody::_animationTrigger).State("_isUp", &DeadBody::_isUp);
}

void DeadBody::Start() { _animator = GetComponent<anim::Animator>(); }

void DeadBody::OnTriggerEnter(Collider& other) {
    if (_isUp || !IsPlayer(other)) return;
    _isUp = true;
    if (_animator) _animator->SetTrigger(_animationTrigger);
    ScareAndHeartbeat(engine(), transform().Position(), &gameObject());
}

void DeadBodyDrop::Reflect(TypeBuilder<DeadBodyDrop>& t) {
    t.Field("_deadBody", &DeadBodyDrop::_deadBody)
        .Field("_dropDuration", &DeadBodyDrop::_dropDuration)
        .Field("_dropHeightValue", &DeadBodyDrop::_dropHeightValue)
        .State("_dropped", &DeadBodyDrop::_dropped);
}

// The body must be assigned: it is used here and in the drop without a test.
void DeadBodyDrop::Start() { _deadBody->gameObject().SetActive(false); }

void DeadBodyDrop::OnTriggerEnter(Collider& other) {
    if (_dropped || !IsPlayer(other)) return;
    _dropped = true;
    _deadBody->gameObject().SetActive(true);
    tween::MoveY(*_deadBody, _dropHeightValue, _dropDuration).SetEase(tween::Ease::InBounce);
    // The trigger object is the place of the scream and the thing removed later; the body itself
    // is not handed over.
    ScareAndHeartbeat(engine(), transform().Position(), &gameObject());
}

}  // namespace ovelka

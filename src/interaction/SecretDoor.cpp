/*
 * Runs two delayed slides as coroutines, one started by WheelPuzzle::AllWheelsAligned and the
 * other by a call to Move. Both coroutines are static and take copies of the behaviour's fields,
 * so they do not touch the behaviour after the wait.
 */
#include "SecretDoor.h"

#include "WheelPuzzle.h"
#include "game/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace ovelka {

namespace {
constexpr float kSecretDoorSeconds = 4;
constexpr float kBookshelfSeconds = 3;
}  // namespace

void SecretDoor::Reflect(TypeBuilder<SecretDoor>& t) {
    t.Field("_movePosition", &SecretDoor::_movePosition)
        .Field("_delay", &SecretDoor::_delay)
        .Method("OpenSecretDoor", &SecretDoor::OpenSecretDoor);
}

void SecretDoor::Start() {
    WheelPuzzle::AllWheelsAligned.Add(this, [this] { OpenSecretDoor(); });
}

void SecretDoor::OpenSecretDoor() { Open(engine(), &transform(), _movePosition, _delay); }

RealtimeSequence SecretDoor::Open(Engine& engine, Ref<Transform> door, vec3 displacement, int delayMs) {
    co_await WaitMs(delayMs);
    // The door may be destroyed during the wait, so its Ref is tested only afterwards.
    if (!door) co_return;
    SoundManager::ChangePosition(door->Position());
    SoundManager::PlaySound(SoundEffectType::RockDrag);
    // The goal is relative to the position after the wait: a door at (2, 0, 5) with displacement
    // (0, -3, 0) ends at (2, -3, 5).
    tween::Move(*door, door->Position() + displacement, kSecretDoorSeconds);
}

void MoveBookshelf::Reflect(TypeBuilder<MoveBookshelf>& t) {
    t.Field("_movePosition", &MoveBookshelf::_movePosition)
        .Field("_delay", &MoveBookshelf::_delay)
        .Method("Move", &MoveBookshelf::Move);
}

void MoveBookshelf::Move() { Slide(engine(), &transform(), _movePosition, _delay); }

RealtimeSequence MoveBookshelf::Slide(Engine& engine, Ref<Transform> shelf, vec3 displacement, int delayMs) {
    co_await WaitMs(delayMs);
    if (shelf) tween::Move(*shelf, shelf->Position() + displacement, kBookshelfSeconds);
}

}  // namespace ovelka

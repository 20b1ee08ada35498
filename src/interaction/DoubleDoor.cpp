/*
 * Swings two wings as one sequence between poses worked out on the first frame. OnInteract goes
 * through OpenDoors or CloseDoors, which set the flag, play the sound, switch the object's layer
 * and keep the sequence in _openCloseTween; that sequence also tells whether the door is moving.
 * AutoClose is the other way in: it cuts across a running swing, ignores the lock and ends all
 * further interaction.
 */
#include "DoubleDoor.h"

#include "Inventory.h"
#include "game/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/tween/Tweens.h"

namespace ovelka {

namespace {
constexpr float kSlamSeconds = 0.1f;
}

void DoubleDoor::Reflect(TypeBuilder<DoubleDoor>& t) {
    t.Base<InteractionBase>("InteractionBase")
        .Field("_isLocked", &DoubleDoor::_isLocked)
        .Field("_lockOpener", &DoubleDoor::_lockOpener)
        .Field("_isOpen", &DoubleDoor::_isOpen)
        .Field("_leftDoorOpenAngles", &DoubleDoor::_leftDoorOpenAngles)
        .Field("_rightDoorOpenAngles", &DoubleDoor::_rightDoorOpenAngles)
        .Field("_useLocalRotation", &DoubleDoor::_useLocalRotation)
        .Field("_animationDuration", &DoubleDoor::_animationDuration)
        .Field("_leftDoor", &DoubleDoor::_leftDoor)
        .Field("_rightDoor", &DoubleDoor::_rightDoor)
        .Field("_openSound", &DoubleDoor::_openSound)
        .Method("AutoClose", &DoubleDoor::AutoClose)
        .State("isMoving", &DoubleDoor::IsMoving);
}

void DoubleDoor::Start() {
    // Only a warning: each later use of a wing tests it again, so a door with one wing still moves
    // that one.
    if (!_leftDoor || !_rightDoor) {
        engine().log().Warning("DoubleDoor on '" + gameObject().Name() + "': no left or right wing configured; it will not move");
    }
    auto closed = [this](const Ref<Transform>& wing) {
        // A missing wing gets a harmless pose that is not applied, since SwingWings passes over
        // that wing.
        if (!wing) return Identity();
        return _useLocalRotation ? wing->LocalRotation() : wing->Rotation();
    };
    _leftDoorClosedRotation = closed(_leftDoor);
    _rightDoorClosedRotation = closed(_rightDoor);
    // Each wing has its own angles because the hinges mirror each other: from a closed yaw of 0
    // the defaults open the left to -90 degrees and the right to 90.
    _leftDoorOpenRotation = _leftDoorClosedRotation * FromEuler(_leftDoorOpenAngles);
    _rightDoorOpenRotation = _rightDoorClosedRotation * FromEuler(_rightDoorOpenAngles);

    if (_leftDoor) _leftDoorCollider = _leftDoor->gameObject().GetComponent<Collider>();
    if (_rightDoor) _rightDoorCollider = _rightDoor->gameObject().GetComponent<Collider>();
    if ((_leftDoor && !_leftDoorCollider) || (_rightDoor && !_rightDoorCollider)) {
        engine().log().Warning(
            "No Collider component found on one or both of the door parts. The doors won't have collision managed "
            "during animation.");
    }
    // Layers are looked up by name once here; OpenDoors and CloseDoors pass the numbers to
    // SetLayer.
    _doorOpenLayerMask = NameToLayer("NotObstacle");
    _doorClosedLayerMask = NameToLayer("Default");
    _inventory = gameObject().scene().FindObjectOfType<Inventory>();
}

void DoubleDoor::OnInteract() {
    if (!_isInteractable) return;
    if (_openCloseTween.IsActive()) return;  // a swing under way: the press is dropped
    if (_isOpen) CloseDoors();
    else OpenDoors();
}

// The flag follows the door: a refused attempt leaves it as it was, so the next press still tries to open.
void DoubleDoor::OpenDoors() {
    // The lock is cleared before HandleLockedDoor calls back here, so the second pass opens the
    // door instead of looping.
    if (_isLocked) return HandleLockedDoor();
    _isOpen = true;
    SoundManager::PlaySound(_openSound);
    // The layer changes as the swing starts, so the door counts as open before the wings have
    // finished turning.
    gameObject().SetLayer(_doorOpenLayerMask);
    _openCloseTween = SwingWings(_leftDoorOpenRotation, _rightDoorOpenRotation, _animationDuration, tween::Ease::OutSine);
}

void DoubleDoor::CloseDoors() {
    _isOpen = false;
    SoundManager::PlaySound(SoundEffectType::DoorClose);
    gameObject().SetLayer(_doorClosedLayerMask);
    _openCloseTween =
        SwingWings(_leftDoorClosedRotation, _rightDoorClosedRotation, _animationDuration, tween::Ease::InSine);
}

void DoubleDoor::HandleLockedDoor() {
    // Without an inventory or the opener the attempt ends here, with lock, description and flag as
    // they were.
    if (!_inventory || !_inventory->HasItem(_lockOpener.Get())) return;
    _isLocked = false;
    SetInteractionDescription("");
    OpenDoors();
}

void DoubleDoor::PermanentClose() {
    // OnInteract tests this flag first, so later presses do nothing; nothing in this class sets it
    // again.
    _isInteractable = false;
    _openCloseTween = SwingWings(_leftDoorClosedRotation, _rightDoorClosedRotation, kSlamSeconds, tween::Ease::InSine);
}

void DoubleDoor::AutoClose() {
    // The old sequence has to go before the slam starts, or two sequences would turn the same
    // wings towards different poses.
    _openCloseTween.Kill();
    PermanentClose();
    SoundManager::ChangePosition(transform().Position());
    SoundManager::PlaySound(SoundEffectType::DoorSlam);
}

tween::Sequence DoubleDoor::SwingWings(quat left, quat right, float duration, tween::Ease ease) {
    tween::Sequence s = tween::NewSequence(engine());
    auto swing = [&](const Ref<Transform>& wing, quat to) {
        // An empty tween stands in for a missing wing, so the reference is not followed.
        if (!wing) return tween::Tween();
        return (_useLocalRotation ? tween::LocalRotate(*wing, to, duration) : tween::Rotate(*wing, to, duration))
            .SetEase(ease);
    };
    // Join runs the right wing alongside the left: at 0.5 s each, the whole swing lasts 0.5 s and
    // not 1 s.
    s.Append(swing(_leftDoor, left)).Join(swing(_rightDoor, right));
    return s;
}

}  // namespace ovelka

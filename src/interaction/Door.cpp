/*
 * Turns one hinged door between two rotations worked out on the first frame, and unlocks it when
 * the inventory holds the right object. OnInteract picks the direction from _isOpen, OpenDoor and
 * CloseDoor set the flag and play the sound, and Swing starts the tween. The flag changes when a
 * swing starts, not when it ends, which is what lets a press in mid-swing reverse the door.
 */
#include "Door.h"

#include "Inventory.h"
#include "game/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace ovelka {

void Door::Reflect(TypeBuilder<Door>& t) {
    t.Base<InteractionBase>("InteractionBase")
        .Field("_isLocked", &Door::_isLocked)
        .Field("_lockOpener", &Door::_lockOpener)
        .Field("_isOpen", &Door::_isOpen)
        .Field("_openAngles", &Door::_openAngles)
        .Field("_useLocalRotation", &Door::_useLocalRotation)
        .Field("_animationDuration", &Door::_animationDuration)
        .Field("_openSound", &Door::_openSound)
        .Field("_closeSound", &Door::_closeSound);
}

void Door::Start() {
    InteractionBase::Start();
    // The pose at this moment counts as closed, so the door's rotation must be read before any
    // swing has moved it.
    _closedRotation = _useLocalRotation ? transform().LocalRotation() : transform().Rotation();
    // Multiplying on the right turns about the door's own axes: closed at a yaw of 30 degrees, the
    // default angles give an open yaw of 120.
    _openRotation = _closedRotation * FromEuler(_openAngles);
    _doorCollider = GetComponent<Collider>();
    if (!_doorCollider) {
        engine().log().Warning("No Collider component found on '" + gameObject().Name() +
                               "'. The door won't have collision managed during animation.");
    }
    _inventory = gameObject().scene().FindObjectOfType<Inventory>();
}

void Door::OnInteract() {
    if (!_isInteractable) return;
    if (_openCloseTween.IsActive()) _openCloseTween.Kill();  // turn back from where it stands
    if (_isOpen) CloseDoor();
    else OpenDoor();
}

// The flag follows the door: a refused attempt leaves it as it was, so the next press still tries to open.
void Door::OpenDoor() {
    // HandleLockedDoor clears _isLocked before it calls back here, so the second pass goes on to
    // open and the two cannot loop.
    if (_isLocked) return HandleLockedDoor();
    _isOpen = true;
    // The shared source is moved first, so that the sound starts at this door and not where the
    // last effect was played.
    SoundManager::ChangePosition(transform().Position());
    SoundManager::PlaySound(_openSound);
    Swing(_openRotation, tween::Ease::OutSine);
}

void Door::CloseDoor() {
    _isOpen = false;
    SoundManager::ChangePosition(transform().Position());
    SoundManager::PlaySound(_closeSound);
    Swing(_closedRotation, tween::Ease::InSine);
}

void Door::HandleLockedDoor() {
    // Without an inventory or the opener nothing changes: the door stays locked and silent.
    if (!_inventory || !_inventory->HasItem(_lockOpener.Get())) return;
    _isLocked = false;
    // The description is emptied as the lock goes, so no text for the locked door stays behind.
    SetInteractionDescription("");
    OpenDoor();
}

// A reversed swing still takes the full duration: with 1 s set, a door stopped a third of the way
// open needs 1 s to shut.
void Door::Swing(quat to, tween::Ease ease) {
    _openCloseTween = (_useLocalRotation ? tween::LocalRotate(transform(), to, _animationDuration)
                                         : tween::Rotate(transform(), to, _animationDuration))
                          .SetEase(ease);
}

}  // namespace ovelka

// DoubleDoor.h: two wings that swing together as one tween sequence; may wait for its key, and can be slammed shut
// for good (DoorAutoClose does). A moving double door ignores interaction.
#pragma once

#include "InteractionBase.h"
#include "game/SoundEffectType.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

namespace ovelka {

class Inventory;

class DoubleDoor : public InteractionBase {
public:
    static void Reflect(TypeBuilder<DoubleDoor>& t);
    // Does not run the base set-up: the outline works only when configured, and its width is left as it is.
    void Start() override;
    void OnInteract() override;
    // Kills the running swing where it stands, shuts both wings for good in 0.1 s and slams at the door.
    void AutoClose();

    bool IsOpen() const { return _isOpen; }
    bool IsLocked() const { return _isLocked; }
    bool IsMoving() const { return _openCloseTween.IsActive(); }

private:
    void OpenDoors();
    void CloseDoors();
    void HandleLockedDoor();
    void PermanentClose();
    // Joins both wings' rotations to the given poses into one sequence.
    tween::Sequence SwingWings(quat left, quat right, float duration, tween::Ease ease);

    bool _isLocked = false;
    Ref<GameObject> _lockOpener;  // the collected object that unlocks the door
    bool _isOpen = false;
    vec3 _leftDoorOpenAngles{0, -90, 0};   // [Units: degrees] from closed to open, about the wing's own axes
    vec3 _rightDoorOpenAngles{0, 90, 0};   // [Units: degrees]
    bool _useLocalRotation = true;         // wings turn relative to their parents, else in the world
    float _animationDuration = 0.5f;       // [Limit: >= 0] [Units: s] one opening or closing swing
    Ref<Collider> _leftDoorCollider, _rightDoorCollider;  // checked for on the first frame only
    quat _leftDoorClosedRotation{1, 0, 0, 0}, _rightDoorClosedRotation{1, 0, 0, 0};
    quat _leftDoorOpenRotation{1, 0, 0, 0}, _rightDoorOpenRotation{1, 0, 0, 0};
    tween::Sequence _openCloseTween;
    Ref<Transform> _leftDoor, _rightDoor;  // the wings; required
    int _doorOpenLayerMask = 0, _doorClosedLayerMask = 0;  // layer numbers of "NotObstacle" and "Default"
    SoundEffectType _openSound = SoundEffectType::DoorOpen;
    Ref<Inventory> _inventory;
};

}  // namespace ovelka

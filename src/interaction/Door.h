// Door.h: a hinged door that swings open and shut with a rotation tween, and may wait until the player has
// collected the object that opens it. A press during a swing turns the door back from where it stands.
#pragma once

#include "InteractionBase.h"
#include "game/SoundEffectType.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

namespace ovelka {

class Inventory;

class Door : public InteractionBase {
public:
    static void Reflect(TypeBuilder<Door>& t);
    void Start() override;
    void OnInteract() override;

    bool IsOpen() const { return _isOpen; }
    bool IsLocked() const { return _isLocked; }

private:
    void OpenDoor();
    void CloseDoor();
    void HandleLockedDoor();
    void Swing(quat to, tween::Ease ease);

    bool _isLocked = false;
    Ref<GameObject> _lockOpener;     // the collected object that unlocks the door
    bool _isOpen = false;
    vec3 _openAngles{0, 90, 0};      // [Units: degrees] from the closed pose to the open one, about the door's own axes
    bool _useLocalRotation = true;   // turn relative to the parent, else in the world
    float _animationDuration = 1;    // [Limit: >= 0] [Units: s] one opening or closing swing
    Ref<Collider> _doorCollider;     // checked for on the first frame only
    quat _closedRotation{1, 0, 0, 0};  // the pose on the first frame
    quat _openRotation{1, 0, 0, 0};
    tween::Tween _openCloseTween;
    Ref<Inventory> _inventory;
    SoundEffectType _openSound = SoundEffectType::DoorOpen;
    SoundEffectType _closeSound = SoundEffectType::DoorClose;
};

}  // namespace ovelka

// HidingSpot.h: a wardrobe or bed the player hides in and leaves again, through the movement controller.
#pragma once

#include "InteractionBase.h"

namespace ovelka {

class MovementController;

class HidingSpot : public InteractionBase {
public:
    static void Reflect(TypeBuilder<HidingSpot>& t);
    void Start() override;
    // Hides the player at the hiding point, or lets the player out beside it; whether or not it is interactable.
    void OnInteract() override;

private:
    Ref<MovementController> _player;  // replaced on the first frame by the scene's
    Ref<Transform> _hidingTransform;  // where the player stands while hidden
    float _playerRotation = 0;        // [Units: degrees] the yaw faced when hiding and when leaving
    bool _crouch = false;             // pass the crouch request with every toggle
    float _unhidePosition = 0;        // [Units: m] the exit's distance from the hiding point along world Z
    float _directionFactor = 0;       // [Limit: -1..1] sign and scale of that distance
};

}  // namespace ovelka

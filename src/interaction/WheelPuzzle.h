// WheelPuzzle.h: stone wheels the player turns in fixed steps about the world X axis (WheelPuzzlePiece), and the
// puzzle that counts them as they align (WheelPuzzle). The world rotation (0, 0, 0) is a wheel's aligned pose.
#pragma once

#include "InteractionBase.h"
#include "platform/core/GlobalEvent.h"
#include "platform/tween/Tween.h"

namespace ovelka {

class WheelPuzzlePiece : public InteractionBase {
public:
    // Raised when a wheel reaches its aligned angle.
    static inline GlobalEvent<> WheelAligned;

    static void Reflect(TypeBuilder<WheelPuzzlePiece>& t);
    // Turns the wheel to a random step from 1 to 7, never aligned.
    void Start() override;
    // One turn; refused while a turn is under way. Once aligned, the next interaction only locks the wheel.
    void OnInteract() override;

    float TargetRotationX() const { return _targetRotationX; }
    bool IsTurning() const { return _rotationSequence.IsPlaying(); }

private:
    float _rotationPerInteraction = 45;  // [Units: degrees] one turn
    float _rotateTime = 1;               // [Limit: >= 0] [Units: s] of one turn
    int _direction = 1;                  // [Limit: -1..1] 1 clockwise, -1 counter-clockwise
    float _targetRotationX = 0;          // [Units: degrees] the goal angle about world X
    tween::Sequence _rotationSequence;
};

class WheelPuzzle : public Behaviour {
public:
    // Raised when all wheels are aligned (and at every later alignment).
    static inline GlobalEvent<> AllWheelsAligned;

    static void Reflect(TypeBuilder<WheelPuzzle>& t);
    void Start() override;
    // The listener of WheelAligned.
    void CheckAllWheels();
    int WheelsAligned() const { return _wheelsAligned; }

private:
    int _totalWheels = 3;  // [Limit: >= 1]
    int _wheelsAligned = 0;
};

}  // namespace ovelka

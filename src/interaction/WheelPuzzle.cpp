/*
 * Turns wheels in steps and counts those that align. Each turn moves _targetRotationX at once
 * while a tween brings the visible rotation after it. Alignment is judged on that goal angle, so
 * WheelAligned, and through the count AllWheelsAligned, is raised as the final turn starts, not
 * when it ends.
 */
#include "WheelPuzzle.h"

#include "game/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace ovelka {

namespace {
bool Aligned(float angle) { return angle == 0 || angle == 360; }  // exact: a step that does not divide 360 never aligns
}

void WheelPuzzlePiece::Reflect(TypeBuilder<WheelPuzzlePiece>& t) {
    t.Base<InteractionBase>("InteractionBase")
        .Field("_rotationPerInteraction", &WheelPuzzlePiece::_rotationPerInteraction)
        .Field("_rotateTime", &WheelPuzzlePiece::_rotateTime)
        .Field("_direction", &WheelPuzzlePiece::_direction)
        .State("_targetRotationX", &WheelPuzzlePiece::_targetRotationX)
        .State("isTurning", &WheelPuzzlePiece::IsTurning);
}

void WheelPuzzlePiece::Start() {
    InteractionBase::Start();
    _direction = glm::clamp(_direction, -1, 1);
    const int n = engine().random().Range(1, 8);
    // The upper bound is exclusive. With the default step of 45 the wheel starts between 45 and
    // 315 degrees, so never aligned.
    _targetRotationX = _rotationPerInteraction * float(n);
    transform().SetEulerAngles({_targetRotationX, 0, 0});
    _rotationSequence = tween::NewSequence(engine());
}

void WheelPuzzlePiece::OnInteract() {
    if (!_isInteractable || _rotationSequence.IsPlaying()) return;
    // An aligned wheel locks here instead of turning on, so it cannot leave its pose and be
    // counted twice.
    if (Aligned(_targetRotationX)) {
        _isInteractable = false;
        return;
    }
    // From 315, a step of 45 in direction 1 gives 360; from 45, direction -1 gives 0. Both count
    // as aligned.
    _targetRotationX += _rotationPerInteraction * float(_direction);
    _rotationSequence.Kill();
    _rotationSequence = tween::NewSequence(engine());
    _rotationSequence.Append(tween::Rotate(transform(), vec3(_targetRotationX, 0, 0), _rotateTime));
    SoundManager::ChangePosition(transform().Position());
    SoundManager::PlaySound(SoundEffectType::RockDragShort);
    if (Aligned(_targetRotationX)) WheelAligned.Raise();
}

void WheelPuzzle::Reflect(TypeBuilder<WheelPuzzle>& t) {
    t.Field("_totalWheels", &WheelPuzzle::_totalWheels)
        .Method("CheckAllWheels", &WheelPuzzle::CheckAllWheels)
        .State("_wheelsAligned", &WheelPuzzle::_wheelsAligned);
}

void WheelPuzzle::Start() {
    if (gameObject().scene().FindObjectsOfType<WheelPuzzlePiece>().empty())
        engine().log().Warning("WheelPuzzle on '" + gameObject().Name() + "': no WheelPuzzlePiece in the scene; it will never complete");
    WheelPuzzlePiece::WheelAligned.Add(this, [this] { CheckAllWheels(); });
}

void WheelPuzzle::CheckAllWheels() {
    ++_wheelsAligned;
    // With three wheels, the third WheelAligned takes the count to 3 and raises the event.
    if (_wheelsAligned >= _totalWheels) AllWheelsAligned.Raise();
}

}  // namespace ovelka

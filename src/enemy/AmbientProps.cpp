/*
 * Keeps a fan turning and a chair rocking with endless tweens that Start sets going; no per-frame
 * code is needed here.
 */
#include "AmbientProps.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace ovelka {

void CeilingFan::Reflect(TypeBuilder<CeilingFan>& t) {
    t.Field("_fanSpeed", &CeilingFan::_fanSpeed).ExecutionOrder(kAmbientPropsExecutionOrder);
}

void CeilingFan::Start() {
    // Speed counts turns per unit of time: 0.5 gives a duration of 2, and 0 an infinite one, which
    // Rotate rejects.
    duration = 1 / _fanSpeed;
    Rotate();
}

void CeilingFan::Rotate() {
    // A turn of infinite duration never moves: a fan of speed 0 stands.
    if (!std::isfinite(duration)) return;
    tween::Rotate(transform(), vec3(0, 360, 0), duration, tween::RotateMode::FastBeyond360)
        .SetEase(tween::Ease::Linear)
        .SetLoops(-1, tween::LoopType::Restart);
}

void RockingChair::Reflect(TypeBuilder<RockingChair>& t) {
    t.Field("_rockingRotation", &RockingChair::_rockingRotation)
        .Field("_rockingDuration", &RockingChair::_rockingDuration)
        .ExecutionOrder(kAmbientPropsExecutionOrder);
}

void RockingChair::Start() { RockChair(); }

void RockingChair::RockChair() {
    // Read once, so y and z hold still while x swings. With _rockingRotation 10 and x at 0, the
    // sequence goes 0, 10, -10, and Yoyo plays it back as -10, 10, 0.
    const vec3 e = transform().LocalEulerAngles();
    tween::NewSequence(engine())
        .Append(tween::LocalRotate(transform(), FromEuler(vec3(_rockingRotation, e.y, e.z)), _rockingDuration)
                    .SetEase(tween::Ease::InOutSine))
        .Append(tween::LocalRotate(transform(), FromEuler(vec3(-_rockingRotation, e.y, e.z)), _rockingDuration)
                    .SetEase(tween::Ease::InOutSine))
        .SetLoops(-1, tween::LoopType::Yoyo);
}

}  // namespace ovelka

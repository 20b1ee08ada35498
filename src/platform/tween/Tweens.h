// Tweens.h: starting tweens. Each runs on game time from the frame it is started in, uses DefaultEase unless given
// another curve, and ends quietly when its target is destroyed.
//
//   _openCloseTween = tween::LocalRotate(transform(), _openRotation, _animationDuration).SetEase(Ease::OutSine);
//   if (_openCloseTween.IsActive()) _openCloseTween.Kill();
//   tween::NewSequence(engine()).Append(a).Append(b).SetLoops(-1, LoopType::Yoyo);
#pragma once

#include <functional>

#include "Tween.h"
#include "TweenSystem.h"
#include "platform/core/Math.h"

namespace ovelka {
class Engine;
class Transform;
}  // namespace ovelka

namespace ovelka::tween {

enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the rotation the angles give
    FastBeyond360,  // through the angles themselves: (0, 0, 0) to (0, 360, 0) is a full turn
};
OVELKA_ENUM(RotateMode, {RotateMode::Fast, "Fast"}, {RotateMode::FastBeyond360, "FastBeyond360"})

// Position, in the world or local to the parent; all of it or one coordinate.
Tween Move(Transform& t, vec3 to, float duration);
Tween LocalMove(Transform& t, vec3 to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween LocalMoveZ(Transform& t, float to, float duration);

// Rotation, in the world or local to the parent: to a quaternion the shortest way, or to Euler angles in degrees.
Tween Rotate(Transform& t, quat to, float duration);
Tween LocalRotate(Transform& t, quat to, float duration);
Tween Rotate(Transform& t, vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);

// Local scale: each axis, all axes alike, or one axis.
Tween Scale(Transform& t, vec3 to, float duration);
Tween Scale(Transform& t, float to, float duration);
Tween ScaleX(Transform& t, float to, float duration);
Tween ScaleY(Transform& t, float to, float duration);
Tween ScaleZ(Transform& t, float to, float duration);

// Any float of target (a component or an object), read through get when the tween starts and written through set
// every frame, e.g. a text's opacity. The tween ends quietly once target has been destroyed.
Tween To(Ref<Object> target, std::function<float()> get, std::function<void(float)> set, float to, float duration);

// An empty sequence; fill it with Append, Join and Insert before its first frame.
Sequence NewSequence(Engine& engine);

// Kills every tween and sequence of the engine where it stands.
void KillAll(Engine& engine);

}  // namespace ovelka::tween

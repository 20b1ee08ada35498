/*
 * Turns each call into a request to the engine's tween system and keeps no state of its own.
 * Transform tweens all pass through StartOn, which packs the end value into a vec4 whose layout
 * depends on the Kind; float tweens go through To, which first has to find the engine behind its
 * target. Where the engine has no tween system, the starters return a default handle and KillAll
 * does nothing.
 */
#include "Tweens.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ovelka::tween {

namespace {

Tween StartOn(Transform& t, Kind kind, vec4 to, float duration, int axis = 0) {
    TweenSystem* s = TweenSystem::Of(t.engine());
    return s ? s->Start(kind, t, to, duration, axis) : Tween();
}

}  // namespace

// The fourth component only pads the vector: a position uses xyz.
Tween Move(Transform& t, vec3 to, float d) { return StartOn(t, Kind::Position, vec4(to, 0), d); }
Tween LocalMove(Transform& t, vec3 to, float d) { return StartOn(t, Kind::LocalPosition, vec4(to, 0), d); }
// One-axis tweens copy the number into all four components, of which x is read; the last argument
// picks the coordinate, 0 for x, 1 for y, 2 for z.
Tween MoveX(Transform& t, float to, float d) { return StartOn(t, Kind::PositionAxis, vec4(to), d, 0); }
Tween MoveY(Transform& t, float to, float d) { return StartOn(t, Kind::PositionAxis, vec4(to), d, 1); }
Tween MoveZ(Transform& t, float to, float d) { return StartOn(t, Kind::PositionAxis, vec4(to), d, 2); }
Tween LocalMoveX(Transform& t, float to, float d) { return StartOn(t, Kind::LocalPositionAxis, vec4(to), d, 0); }
Tween LocalMoveY(Transform& t, float to, float d) { return StartOn(t, Kind::LocalPositionAxis, vec4(to), d, 1); }
Tween LocalMoveZ(Transform& t, float to, float d) { return StartOn(t, Kind::LocalPositionAxis, vec4(to), d, 2); }

// Normalised first, so the end value is a unit quaternion: (0, 0, 0, 2) becomes (0, 0, 0, 1).
Tween Rotate(Transform& t, quat to, float d) { return StartOn(t, Kind::Rotation, PackQuat(glm::normalize(to)), d); }
Tween LocalRotate(Transform& t, quat to, float d) {
    return StartOn(t, Kind::LocalRotation, PackQuat(glm::normalize(to)), d);
}
// The mode decides what is interpolated. From no rotation to (0, 360, 0), Fast converts the angles
// to a quaternion that is the starting orientation again, so nothing turns; the other mode keeps
// the angles and makes a full turn.
Tween Rotate(Transform& t, vec3 euler, float d, RotateMode mode) {
    if (mode == RotateMode::Fast) return Rotate(t, FromEuler(euler), d);
    return StartOn(t, Kind::EulerRotation, vec4(euler, 0), d);
}
Tween LocalRotate(Transform& t, vec3 euler, float d, RotateMode mode) {
    if (mode == RotateMode::Fast) return LocalRotate(t, FromEuler(euler), d);
    return StartOn(t, Kind::LocalEulerRotation, vec4(euler, 0), d);
}

Tween Scale(Transform& t, vec3 to, float d) { return StartOn(t, Kind::LocalScale, vec4(to, 0), d); }
Tween Scale(Transform& t, float to, float d) { return Scale(t, vec3(to), d); }
Tween ScaleX(Transform& t, float to, float d) { return StartOn(t, Kind::LocalScaleAxis, vec4(to), d, 0); }
Tween ScaleY(Transform& t, float to, float d) { return StartOn(t, Kind::LocalScaleAxis, vec4(to), d, 1); }
Tween ScaleZ(Transform& t, float to, float d) { return StartOn(t, Kind::LocalScaleAxis, vec4(to), d, 2); }

// The engine comes from the target's concrete type, a component or a game object; an object of
// another type leaves it null and gets a default handle. Both casts yield null for a null pointer,
// so a found engine also proves that o can be dereferenced below.
Tween To(Ref<Object> target, std::function<float()> get, std::function<void(float)> set, float to, float d) {
    Object* o = target.Get();
    Engine* engine = nullptr;
    if (auto* c = dynamic_cast<Component*>(o)) engine = &c->engine();
    if (auto* g = dynamic_cast<GameObject*>(o)) engine = &g->engine();
    if (!engine || !get || !set) return Tween();  // a destroyed target, or nothing to read or write: nothing to do
    TweenSystem* s = TweenSystem::Of(*engine);
    return s ? s->StartFloat(*o, std::move(get), std::move(set), to, d) : Tween();
}

Sequence NewSequence(Engine& engine) {
    TweenSystem* s = TweenSystem::Of(engine);
    return s ? s->NewSequence() : Sequence();
}

void KillAll(Engine& engine) {
    if (TweenSystem* s = TweenSystem::Of(engine)) s->KillAll();
}

}  // namespace ovelka::tween

// DeadBody.h: a body that gets up when the player comes near, once; DeadBodyDrop: a hidden body that drops from above
// when the player walks into the trigger, once. Both scream, then a heartbeat 300 ms later, and clear their trigger
// object away 60 s after.
#pragma once

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

// On the body's own object, which carries the trigger volume and the animator.
class DeadBody : public Behaviour {
public:
    static void Reflect(TypeBuilder<DeadBody>& t);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    bool IsUp() const { return _isUp; }

private:
    Ref<anim::Animator> _animator;         // on the own object, taken on the first frame
    std::string _animationTrigger = "GetUp";
    bool _isUp = false;                    // set once risen: the scare never repeats
};

// On a trigger object; the body is a separate object, hidden until the drop.
class DeadBodyDrop : public Behaviour {
public:
    static void Reflect(TypeBuilder<DeadBodyDrop>& t);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    bool Dropped() const { return _dropped; }

private:
    bool _dropped = false;
    Ref<Transform> _deadBody;
    float _dropDuration = 0.5f;    // [Limit: >= 0] [Units: s] of the drop tween
    float _dropHeightValue = 0;    // [Units: m] world height at which the body ends its drop
};

// The scream at once and the heartbeat 300 ms (real time) later, then the object goes in 60 s of game time.
RealtimeSequence ScareAndHeartbeat(Engine& engine, vec3 screamAt, Ref<GameObject> goesLater);

}  // namespace ovelka

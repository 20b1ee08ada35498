// AmbientProps.h: props that move for ever: CeilingFan spins, RockingChair rocks. Both start on the first frame,
// after the game manager's, which clears every running tween on its own first frame.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class CeilingFan : public Behaviour {
public:
    static void Reflect(TypeBuilder<CeilingFan>& t);
    void Start() override;
    // Spins the object about the world's vertical axis, one turn every duration seconds, for ever.
    void Rotate();
    float Duration() const { return duration; }

private:
    float _fanSpeed = 1;  // [Limit: 0..5] [Units: turns/s] 0 stands still
    float duration = 0;   // [Units: s] of one turn: 1 / _fanSpeed, from the first frame
};

class RockingChair : public Behaviour {
public:
    static void Reflect(TypeBuilder<RockingChair>& t);
    void Start() override;
    // Rocks the object about its local x axis between +_rockingRotation and −_rockingRotation, for ever.
    void RockChair();

private:
    float _rockingRotation = 20;  // [Units: degrees] to each side
    float _rockingDuration = 2;   // [Limit: >= 0] [Units: s] of one swing from side to side
};

// First frames of the props run after every first frame of order 0 (the game manager's among them).
inline constexpr int kAmbientPropsExecutionOrder = 100;

}  // namespace ovelka

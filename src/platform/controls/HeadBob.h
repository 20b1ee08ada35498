// HeadBob.h: the head-bob generator. It swings a camera offset out to a target and back in along a curve, in
// alternating halves (out at the in-step speed, back at the out-step speed), the sideways swing changing side
// after every out-and-back pair. A step is completed when a swing reaches its far point; the bob is back at rest
// when it has come back.
//
//   bob.Setup();                                        // once, on the first frame
//   head += bob.Update(dt, speed, bob.range);           // each frame: the change of the offset
//   if (bob.StepCompleted()) PlayFootstep();
#pragma once

#include "Curve.h"
#include "platform/core/FieldTraits.h"

namespace ovelka::controls {

class BobGenerator {
public:
    // Configured: the swing's shape from 0 to its last key's time (values used in 0..1), its size, and its speeds.
    Curve curve{{{0, 0}, {0.5f, 1}}};  // half a second out, easing in and out
    vec3 range{0.1f};
    float inStepSpeed = 1, outStepSpeed = 1;

    void Setup();
    // Advances the cycle by dt × step speed × speed and returns how far the offset moved since the last update.
    vec3 Update(float dt, float speed, vec3 range);

    bool BackAtRest() const { return _backAtRest; }
    bool StepCompleted() const { return _stepCompleted; }
    int StepCount() const { return _steps; }
    vec3 Offset() const { return _offset; }

private:
    float _duration = 0, _cycle = 0, _stepSpeed = 1;
    int _steps = 0;
    vec3 _target{0}, _offset{0};
    bool _backAtRest = true, _stepCompleted = false;
};

}  // namespace ovelka::controls

namespace ovelka {

// {"curve": [...], "range": [x, y, z], "inStepSpeed": 1, "outStepSpeed": 1}; keys left out keep their defaults.
template <>
struct FieldTraits<controls::BobGenerator> {
    static constexpr const char* Kind = "head bob";
    static void Read(const Json& j, controls::BobGenerator& out, FieldReader& r);
    static Json Write(const controls::BobGenerator& b);
};

}  // namespace ovelka

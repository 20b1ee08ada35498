/*
 * Turns walking speed into camera offset changes. Setup caches the curve's length and the first
 * target; until it has run, Update returns zero. Each time the cycle fills, Update flips between
 * the outward and the return half, and the parity of _steps says which one is running.
 */
#include "HeadBob.h"

namespace ovelka::controls {

void BobGenerator::Setup() {
    _duration = curve.Duration();
    _target = range;
    _stepSpeed = inStepSpeed;
}

vec3 BobGenerator::Update(float dt, float speed, vec3 swing) {
    if (_duration <= 0) return vec3(0);  // a curve without length cannot swing
    // Overshoot is dropped, not carried over: with a duration of 0.5 and 0.2 added per update, the
    // third update ends the half.
    _cycle = glm::clamp(_cycle + dt * _stepSpeed * speed, 0.0f, _duration);
    if (_cycle >= _duration) {
        _cycle = 0;
        ++_steps;
        const bool odd = _steps % 2 == 1;
        _stepSpeed = odd ? outStepSpeed : inStepSpeed;
        _backAtRest = !odd;
        _stepCompleted = odd;
        // Counts 0 and 1 swing to +x, 2 and 3 to -x, so the side changes at rest and not at the
        // far point.
        _target = vec3(_steps % 4 <= 1 ? swing.x : -swing.x, swing.y, swing.z);
    } else if (_backAtRest || _stepCompleted) {
        // Each flag lasts until the next update.
        _backAtRest = _stepCompleted = false;
    }
    // The return half reads the curve backwards, so the offset continues from the far point.
    const float t = _steps % 2 == 0 ? _cycle : _duration - _cycle;
    const vec3 offset = _target * glm::clamp(curve.Evaluate(t), 0.0f, 1.0f);
    const vec3 change = offset - _offset;
    _offset = offset;
    return change;
}

}  // namespace ovelka::controls

namespace ovelka {

void FieldTraits<controls::BobGenerator>::Read(const Json& j, controls::BobGenerator& out, FieldReader& r) {
    if (!j.is_object()) return r.Fail("expected {\"curve\", \"range\", \"inStepSpeed\", \"outStepSpeed\"}");
    // Starting from a copy lets absent keys keep their values.
    controls::BobGenerator b = out;
    for (auto& [key, value] : j.items()) {
        if (key == "curve") FieldTraits<controls::Curve>::Read(value, b.curve, r);
        else if (key == "range") FieldTraits<vec3>::Read(value, b.range, r);
        else if (key == "inStepSpeed") FieldTraits<float>::Read(value, b.inStepSpeed, r);
        else if (key == "outStepSpeed") FieldTraits<float>::Read(value, b.outStepSpeed, r);
        else return r.Fail("unknown key '" + key + "' of a head bob");
    }
    out = b;
}

Json FieldTraits<controls::BobGenerator>::Write(const controls::BobGenerator& b) {
    return {{"curve", FieldTraits<controls::Curve>::Write(b.curve)},
            {"range", FieldTraits<vec3>::Write(b.range)},
            {"inStepSpeed", b.inStepSpeed},
            {"outStepSpeed", b.outStepSpeed}};
}

}  // namespace ovelka

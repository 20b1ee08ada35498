/*
 * Moves the object around a stored rest position while a countdown runs. TriggerShake sets the
 * countdown and the strength; each Update then offsets the object, works out the strength for the
 * next frame and runs the countdown down. Once it reaches zero, the idle branch restores strength
 * and position.
 */
#include "CameraShake.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace ovelka {

void CameraShake::Reflect(TypeBuilder<CameraShake>& t) {
    t.Field("_shakeDuration", &CameraShake::_shakeDuration)
        .Field("_shakeMagnitude", &CameraShake::_shakeMagnitude)
        .Field("_dampingSpeed", &CameraShake::_dampingSpeed)
        .Method("TriggerShake", &CameraShake::TriggerShake)
        .State("_currentShakeDuration", &CameraShake::_currentShakeDuration)
        .State("isInstance", [](const CameraShake& c) { return Instance() == &c; });
}

void CameraShake::Awake() {
    _shakeMagnitudeInitial = _shakeMagnitude;
    if (_instance) {
        gameObject().scene().Destroy(&gameObject());
        // Leaves before the assignment below, so the first instance stays the current one.
        return;
    }
    _instance = this;
}

void CameraShake::OnEnable() { _initialPosition = transform().LocalPosition(); }

void CameraShake::TriggerShake(std::optional<float> duration, std::optional<float> magnitude) {
    _currentShakeDuration = duration.value_or(_shakeDuration);
    const float m = magnitude.value_or(_shakeMagnitude);
    _shakeMagnitudeInitial = m;
    _shakeMagnitude = m;
}

void CameraShake::Update() {
    if (_currentShakeDuration > 0) {
        const float t = float(engine().time().GameTime());
        // The axes sample the noise along different lines, so x and y don't move in step; z stays
        // put.
        const vec3 offset(PerlinNoise(10 * t, 0), PerlinNoise(0, 10 * t), 0);
        transform().SetLocalPosition(_initialPosition + offset * _shakeMagnitude);
        // With the defaults and 0.25 s left, f is 0.5 and the magnitude falls from 0.2 to 0.1. A
        // shake longer than _shakeDuration has f clamped to 0, so it keeps full strength until its
        // last _shakeDuration seconds.
        const float f = std::clamp(1 - _currentShakeDuration / _shakeDuration, 0.0f, 1.0f);
        _shakeMagnitude = _shakeMagnitudeInitial * (1 - f);
        _currentShakeDuration -= engine().time().DeltaTime() * _dampingSpeed;
    } else {
        _currentShakeDuration = 0;
        _shakeMagnitude = _shakeMagnitudeInitial;
        transform().SetLocalPosition(_initialPosition);
    }
}

}  // namespace ovelka

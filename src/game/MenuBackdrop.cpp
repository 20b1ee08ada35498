/*
 * Animates a backdrop with three independent behaviours: a light that drifts by tween, a lightning
 * light with delayed thunder, and falling drops. Lightning alternates between counting down to a
 * strike and timing the one in progress, with a negative _sinceStrike marking the countdown. Rain
 * keeps no state of its own beyond the drops' positions.
 */
#include "MenuBackdrop.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/tween/Tweens.h"

namespace ovelka {

void DriftingLight::Reflect(TypeBuilder<DriftingLight>& t) {
    t.Field("_offset", &DriftingLight::_offset).Field("_duration", &DriftingLight::_duration);
}

void DriftingLight::Start() {
    // The target is the starting local position plus _offset, so the offset is relative to where
    // the scene put the light.
    tween::LocalMove(transform(), transform().LocalPosition() + _offset, _duration)
        .SetEase(tween::Ease::InOutSine)
        .SetLoops(-1, tween::LoopType::Yoyo);
}

void Lightning::Reflect(TypeBuilder<Lightning>& t) {
    t.Field("_minInterval", &Lightning::_minInterval)
        .Field("_maxInterval", &Lightning::_maxInterval)
        .Field("_flashIntensity", &Lightning::_flashIntensity)
        .Field("_thunderDelay", &Lightning::_thunderDelay);
}

// Maps seconds since the strike to a share of the full intensity: a flash, a dip, a second flash,
// then a linear fade from 0.35 to 0. Negative times give 0, which keeps the light dark between
// strikes.
float Lightning::StrikeCurve(float s) {
    if (s < 0 || s >= kStrikeLength) return 0;
    if (s < 0.07f) return 1;
    if (s < 0.16f) return 0.15f;
    if (s < 0.26f) return 0.85f;
    return 0.35f * (1 - (s - 0.26f) / (kStrikeLength - 0.26f));  // the afterglow
}

void Lightning::Start() {
    _light = GetComponent<render::Light>();
    if (_light) _light->SetIntensity(0);
    Schedule();
}

void Lightning::Schedule() {
    // The max guards against a reversed pair: a minimum of 8 with a maximum of 5 draws from 8 to
    // 8.
    _untilStrike = engine().random().Range(_minInterval, std::max(_minInterval, _maxInterval));
}

void Lightning::Update() {
    const float dt = engine().time().DeltaTime();
    if (_sinceStrike >= 0) {
        _sinceStrike += dt;
        if (!_thundered && _sinceStrike >= _thunderDelay) {
            _thundered = true;
            if (auto* source = GetComponent<AudioSource>()) source->Play();
        }
        // The strike lasts until both the flash and the thunder delay are over, so thunder set
        // later than the flash is still played before the next countdown.
        if (_sinceStrike >= std::max(kStrikeLength, _thunderDelay)) {
            _sinceStrike = -1;
            Schedule();
        }
    } else if ((_untilStrike -= dt) <= 0) {
        _sinceStrike = 0;
        _thundered = false;
    }
    if (_light) _light->SetIntensity(_flashIntensity * StrikeCurve(_sinceStrike));
}

void Rain::Reflect(TypeBuilder<Rain>& t) { t.Field("_fallSpeed", &Rain::_fallSpeed).Field("_height", &Rain::_height); }

void Rain::Update() {
    const float fall = _fallSpeed * engine().time().DeltaTime();
    for (Transform* drop : transform().Children()) {
        vec3 p = drop->LocalPosition();
        p.y -= fall;
        // Wraps a drop to the top and keeps its overshoot, even after a long frame: with a height
        // of 10, -0.5 becomes 9.5 and -23 becomes 7.
        if (p.y < 0) p.y = std::fmod(p.y, _height) + _height;
        drop->SetLocalPosition(p);
    }
}

}  // namespace ovelka

// MenuBackdrop.h: what moves behind the menus: DriftingLight carries a light to and fro, Lightning flashes a light
// now and then (with its thunder), Rain lets the drops under its object fall and start again at the top.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

namespace render {
class Light;
}

class DriftingLight : public Behaviour {
public:
    static void Reflect(TypeBuilder<DriftingLight>& t);
    void Start() override;

private:
    vec3 _offset{2, 0, 0};  // [Units: m] local, from where the object starts to the far end of its drift
    float _duration = 6;    // [Limit: > 0] [Units: s] of one way
};

class Lightning : public Behaviour {
public:
    static void Reflect(TypeBuilder<Lightning>& t);
    void Start() override;
    void Update() override;

    // The light's intensity this far into a strike: two bright flashes, then a fading afterglow, then dark.
    static float StrikeCurve(float seconds);
    static constexpr float kStrikeLength = 0.9f;  // [Units: s]

private:
    void Schedule();
    float _minInterval = 5;      // [Limit: > 0] [Units: s] between strikes
    float _maxInterval = 11;     // [Limit: >= _minInterval] [Units: s]
    float _flashIntensity = 6;   // [Limit: >= 0] the light's intensity at the height of a flash
    float _thunderDelay = 0.6f;  // [Limit: >= 0] [Units: s] from the flash to the thunder of the object's source
    render::Light* _light = nullptr;
    float _untilStrike = 0, _sinceStrike = -1;  // seconds; -1: no strike under way
    bool _thundered = true;
};

class Rain : public Behaviour {
public:
    static void Reflect(TypeBuilder<Rain>& t);
    void Update() override;

private:
    float _fallSpeed = 9;  // [Limit: >= 0] [Units: m/s] along the object's down axis
    float _height = 6;     // [Limit: > 0] [Units: m] the drops fall from local y = _height to 0, then start again
};

}  // namespace ovelka

// CameraShake.h: the scene's camera shake. A trigger shakes the object about its local position with Perlin noise,
// fading out over the last _shakeDuration seconds; while idle the object is held at that position.
#pragma once

#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

// The first one created serves; a later one destroys its own object.
class CameraShake : public Behaviour {
public:
    static void Reflect(TypeBuilder<CameraShake>& t);

    // The scene's camera shake, or null.
    static CameraShake* Instance() { return _instance.Get(); }

    // Starts a shake, or restarts the running one: duration defaults to _shakeDuration, magnitude to the magnitude
    // in use.
    void TriggerShake(std::optional<float> duration = std::nullopt, std::optional<float> magnitude = std::nullopt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    static inline Ref<CameraShake> _instance;
    float _shakeDuration = 0.5f;  // [Units: s] default length of a shake, and the length every fade is measured by
    float _shakeMagnitude = 0.2f;         // [Units: m] the magnitude in use; the default of a trigger
    float _dampingSpeed = 1;              // seconds of shake run down per second of game time
    vec3 _initialPosition{0};             // local position when enabled: the shake's centre
    float _currentShakeDuration = 0;      // [Units: s] remaining; 0 when idle
    float _shakeMagnitudeInitial = 0.2f;  // what a shake starts with and the idle step restores
};

}  // namespace ovelka

/*
 * Dims a light's set intensity with two layers of Perlin noise; nothing is stored between calls,
 * so the result follows from the time, the fields and the light's index alone.
 */
#include "Light.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace ovelka::render {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("lightType", &Light::_type)
        .Field("color", &Light::_color)
        .Field("intensity", &Light::_intensity)
        .Field("range", &Light::_range)
        .Field("spotAngle", &Light::_spotAngle)
        .Field("innerSpotAngle", &Light::_innerSpotAngle)
        .Field("shadows", &Light::_shadows)
        .Field("flicker", &Light::_flicker)
        .Field("flickerSpeed", &Light::_flickerSpeed);
}

float Light::IntensityAt(double time) const {
    const float intensity = std::max(_intensity, 0.0f);
    const float depth = std::clamp(_flicker, 0.0f, 1.0f);
    if (depth == 0) return intensity;
    // Each light its own stretch of noise; a slow swell with fast stutters on top, stretched to fill 0..1.
    const float lane = float(Id().index % 997) * 3.731f + 0.37f;
    // Wrapped in double before narrowing to float, so the noise keeps its fine steps after long
    // play. At speed 6 the wrap comes about every 683 seconds.
    const float t = float(std::fmod(time * double(std::max(_flickerSpeed, 0.0f)), 4096.0));
    const float n = 0.65f * PerlinNoise(t, lane) + 0.35f * PerlinNoise(t * 3.1f, lane + 17.0f);
    const float dip = std::clamp((n - 0.5f) * 3.0f + 0.5f, 0.0f, 1.0f);
    // Intensity 2, depth 0.5 and dip 0.4 give 2 * (1 - 0.2) = 1.6.
    return intensity * (1 - depth * dip);
}

}  // namespace ovelka::render

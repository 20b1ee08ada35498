// Environment.h: the scene's ambient light and fog; the first one in the scene counts. Without one the scene is
// dark with a thin black fog.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka::render {

class Environment : public Behaviour {
public:
    static void Reflect(TypeBuilder<Environment>& t);

    Color AmbientColor() const { return _ambientColor; }
    float AmbientIntensity() const { return _ambientIntensity; }
    Color FogColor() const { return _fogColor; }
    float FogDensity() const { return _fogDensity; }
    float Exposure() const { return _exposure; }

private:
    Color _ambientColor{0.45f, 0.5f, 0.65f, 1};  // light that reaches everything, a cold night tint
    float _ambientIntensity = 0.04f;
    Color _fogColor{0.01f, 0.012f, 0.018f, 1};   // also what is seen where nothing is drawn
    float _fogDensity = 0.08f;                    // per metre; seen fraction exp(-(density * distance)^2)
    float _exposure = 1;                          // brightens or darkens everything before the tone curve
};

}  // namespace ovelka::render

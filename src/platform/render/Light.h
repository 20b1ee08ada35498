// Light.h: a point light or a spot light, optionally flickering and casting shadows.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka::render {

enum class LightType { Point, Spot };
OVELKA_ENUM(LightType, {LightType::Point, "Point"}, {LightType::Spot, "Spot"})

class Light : public Behaviour {
public:
    static void Reflect(TypeBuilder<Light>& t);

    LightType Type() const { return _type; }
    Color LightColor() const { return _color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    float Range() const { return _range; }
    float SpotAngle() const { return _spotAngle; }
    float InnerSpotAngle() const { return _innerSpotAngle; }
    bool Shadows() const { return _shadows; }
    float Flicker() const { return _flicker; }

    // The intensity at a moment of game time, flicker included: between (1 - flicker) and 1 times Intensity(),
    // the same for the same moment.
    float IntensityAt(double time) const;

private:
    LightType _type = LightType::Point;
    Color _color{1, 1, 1, 1};
    float _intensity = 1;        // [>= 0]
    float _range = 10;           // metres; no light beyond [> 0]
    float _spotAngle = 40;       // degrees, the whole cone (spot only) [1..179]
    float _innerSpotAngle = 25;  // degrees, the fully lit core of the cone [0..spotAngle]
    bool _shadows = false;       // a spot light only; the first shadowed spot gets the shadow map
    float _flicker = 0;          // how deep the intensity dips [0..1]
    float _flickerSpeed = 6;     // noise cycles per second
};

}  // namespace ovelka::render

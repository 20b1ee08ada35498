// Torch.h: keeps the torch on its anchor (a point fixed to the camera) with a rotation that lags behind the
// anchor's, so the beam trails the view smoothly.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class Torch : public Behaviour {
public:
    static void Reflect(TypeBuilder<Torch>& t);

    void Start() override;
    // Takes the anchor's position, and turns toward its rotation by the fraction _speed × frame time (all of the
    // way once that reaches 1).
    void Update() override;

private:
    vec3 _offset{0};                // kept for scene files; no step reads it
    Ref<Transform> _torchPosition;  // the anchor followed
    float _speed = 5;               // [Units: 1/s] share of the remaining turn closed per second
};

}  // namespace ovelka

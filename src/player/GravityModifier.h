// GravityModifier.h: pulls a rigid body down harder than the world's gravity, every physics step.
#pragma once

#include "platform/core/TypeBuilder.h"
#include "platform/physics/Rigidbody.h"

namespace ovelka {

class GravityModifier : public Behaviour {
public:
    static void Reflect(TypeBuilder<GravityModifier>& t);

    void SetGravityMultiplier(float value) { _gravityMultiplier = value; }

    void Start() override;
    void FixedUpdate() override;

private:
    Ref<Rigidbody> _rb;            // replaced on the first frame by the rigid body of this object
    float _gravityMultiplier = 0;  // the extra downward force in multiples of the world's gravity strength
};

}  // namespace ovelka

// NoiseMaker.h: something the player can knock or walk through: it sounds, tells the ghost where, and is gone.
#pragma once

#include "game/SoundEffectType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GlobalEvent.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class NoiseMaker : public Behaviour {
public:
    static void Reflect(TypeBuilder<NoiseMaker>& t);

    // Raised with the noise maker's world position when the player touches it.
    static inline GlobalEvent<vec3> NoiseMade;

    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

private:
    void Touched(GameObject& other);

    SoundEffectType _sound = SoundEffectType::GlassBottle;  // played at the noise maker when the noise is made
    bool _made = false;  // the noise is made once, though the object lives to the end of the frame
};

}  // namespace ovelka

/*
 * Collisions and trigger entries both end in Touched, which lets only the player through and makes
 * the noise once.
 */
#include "NoiseMaker.h"

#include "game/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "player/MovementController.h"

namespace ovelka {

void NoiseMaker::Reflect(TypeBuilder<NoiseMaker>& t) { t.Field("_sound", &NoiseMaker::_sound); }

void NoiseMaker::OnCollisionEnter(const Collision& collision) { Touched(collision.gameObject()); }

void NoiseMaker::OnTriggerEnter(Collider& other) { Touched(other.gameObject()); }

void NoiseMaker::Touched(GameObject& other) {
    if (_made || !other.GetComponent<MovementController>()) return;
    _made = true;
    const vec3 position = transform().Position();
    // PlaySound takes no position, so the sound manager is moved first. Listeners get the same
    // position, copied before the object is marked for destruction.
    SoundManager::ChangePosition(position);
    SoundManager::PlaySound(_sound);
    NoiseMade.Raise(position);
    engine().scene().Destroy(&gameObject());
}

}  // namespace ovelka

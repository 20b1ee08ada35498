/*
 * Start subscribes to the game manager's respawn event, and each time it is raised the mantra is
 * played through the sound manager.
 */
#include "MantraChant.h"

#include "game/GameManager.h"
#include "game/SoundManager.h"

namespace ovelka {

void MantraChant::Reflect(TypeBuilder<MantraChant>& t) {
    t.Method("ChantReSpawnMantra", &MantraChant::ChantReSpawnMantra);
}

void MantraChant::Start() { GameManager::Respawned.Add(this, [this] { ChantReSpawnMantra(); }); }

void MantraChant::ChantReSpawnMantra() { SoundManager::PlaySound(SoundEffectType::ReSpawnMantra); }

}  // namespace ovelka

/*
 * Moves its object to the position set in the scene when the behaviour starts.
 */
#include "PlayerSpawner.h"

namespace ovelka {

void PlayerSpawner::Reflect(TypeBuilder<PlayerSpawner>& t) { t.Field("startPosition", &PlayerSpawner::startPosition); }

void PlayerSpawner::Start() { transform().SetPosition(startPosition); }

}  // namespace ovelka

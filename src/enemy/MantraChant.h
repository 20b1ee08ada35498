// MantraChant.h: the mantra heard after every respawn that is not the last.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class MantraChant : public Behaviour {
public:
    static void Reflect(TypeBuilder<MantraChant>& t);
    // Listens to GameManager.Respawned from the first frame on.
    void Start() override;
    // Plays ReSpawnMantra wherever the sound manager stands.
    void ChantReSpawnMantra();
};

}  // namespace ovelka

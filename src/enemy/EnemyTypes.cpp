/*
 * Enters the behaviours of this folder in the shared type registry, each under the name by which
 * scene files refer to it.
 */
#include "EnemyTypes.h"

#include "AmbientProps.h"
#include "AudioDistanceController.h"
#include "CutSceneManager.h"
#include "DeadBody.h"
#include "Enemy.h"
#include "Jumpscare.h"
#include "MantraChant.h"
#include "NoiseMaker.h"
#include "Ovelka.h"
#include "RandomLocationSpawner.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterEnemyTypes() {
    auto& types = TypeRegistry::Get();
    // The string is separate from the C++ name: if a class is renamed, its string must stay, or
    // scenes that use it no longer find the type. A new behaviour needs its own line.
    types.Register<Jumpscare>("Jumpscare");
    types.Register<Ovelka>("Ovelka");
    types.Register<NoiseMaker>("NoiseMaker");
    types.Register<AudioDistanceController>("AudioDistanceController");
    types.Register<DeadBody>("DeadBody");
    types.Register<DeadBodyDrop>("DeadBodyDrop");
    types.Register<CutSceneManager>("CutSceneManager");
    types.Register<MantraChant>("MantraChant");
    types.Register<RandomLocationSpawner>("RandomLocationSpawner");
    types.Register<CeilingFan>("CeilingFan");
    types.Register<RockingChair>("RockingChair");
    types.Register<Enemy>("Enemy");
}

}  // namespace ovelka

/*
 * Start takes the position of one randomly drawn scene point; an empty list or an entry that no
 * longer refers to anything leaves the object untouched.
 */
#include "RandomLocationSpawner.h"

#include "platform/core/Engine.h"

namespace ovelka {

void RandomLocationSpawner::Reflect(TypeBuilder<RandomLocationSpawner>& t) {
    t.Field("_spawnPoints", &RandomLocationSpawner::_spawnPoints);
}

void RandomLocationSpawner::Start() {
    if (_spawnPoints.empty()) return;
    _randomPoint = _spawnPoints[engine().random().Range(0, int(_spawnPoints.size()))];
    if (!_randomPoint) return;
    transform().SetPosition(_randomPoint->Position());
    transform().SetParent(_randomPoint.Get(), true);
}

}  // namespace ovelka

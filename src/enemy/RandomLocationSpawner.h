// RandomLocationSpawner.h: on the first frame puts its object at one of the spawn points, chosen at random, and
// parents it there so that it moves with the point.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class RandomLocationSpawner : public Behaviour {
public:
    static void Reflect(TypeBuilder<RandomLocationSpawner>& t);
    void Start() override;
    Transform* RandomPoint() const { return _randomPoint.Get(); }

private:
    std::vector<Ref<Transform>> _spawnPoints;  // empty: the object stays where the scene put it
    Ref<Transform> _randomPoint;               // chosen on the first frame
};

}  // namespace ovelka

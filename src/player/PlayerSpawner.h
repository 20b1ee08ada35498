// PlayerSpawner.h: puts its object at a start position on the first frame.
#pragma once

#include "platform/core/TypeBuilder.h"

namespace ovelka {

class PlayerSpawner : public Behaviour {
public:
    static void Reflect(TypeBuilder<PlayerSpawner>& t);

    void Start() override;

private:
    vec3 startPosition{0, 0, 0};  // world position
};

}  // namespace ovelka

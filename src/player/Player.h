// Player.h: marks the player's object; no fields and no steps.
#pragma once

#include "platform/core/Behaviour.h"

namespace ovelka {

class Player : public Behaviour {};

}  // namespace ovelka

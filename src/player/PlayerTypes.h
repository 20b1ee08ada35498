// PlayerTypes.h: registers the player's behaviours for scene files.
#pragma once

namespace ovelka {
void RegisterPlayerTypes();
}

// GameTypes.h: registers the game-flow behaviours (sound, game manager, scene loader, settings, hints) for scene files.
#pragma once

namespace ovelka {
void RegisterGameTypes();
}

// EnemyTypes.h: registers the ghost, the scares and the props for scene files.
#pragma once

namespace ovelka {
void RegisterEnemyTypes();
}

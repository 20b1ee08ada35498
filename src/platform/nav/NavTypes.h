// NavTypes.h: the navigation module's scene-file types.
#pragma once

namespace ovelka {

// Registers NavMeshSurface and NavMeshAgent (once per process).
void RegisterNavTypes();

}  // namespace ovelka

/*
 * Ties the navigation component classes to the type names they are registered under.
 */
#include "NavTypes.h"

#include "NavMeshAgent.h"
#include "NavMeshSurface.h"

namespace ovelka {

void RegisterNavTypes() {
    TypeRegistry::Get().Register<NavMeshSurface>("NavMeshSurface");
    TypeRegistry::Get().Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace ovelka

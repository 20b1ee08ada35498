#include "GameTypes.h"

#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterGameTypes() {
    // One line per behaviour: TypeRegistry::Get().Register<T>("T");
}

}  // namespace ovelka

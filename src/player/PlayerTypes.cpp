#include "PlayerTypes.h"

#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterPlayerTypes() {
    // One line per behaviour: TypeRegistry::Get().Register<T>("T");
}

}  // namespace ovelka

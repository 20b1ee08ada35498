#include "GameTypes.h"

#include "SoundManager.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterGameTypes() {
    // One line per behaviour: TypeRegistry::Get().Register<T>("T");
    TypeRegistry::Get().Register<SoundManager>("SoundManager");
}

}  // namespace ovelka

#include "PlayerTypes.h"

#include "CameraShake.h"
#include "GodMode.h"
#include "Torch.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterPlayerTypes() {
    // One line per behaviour: TypeRegistry::Get().Register<T>("T");
    TypeRegistry::Get().Register<GodMode>("GodMode");
    TypeRegistry::Get().Register<Torch>("Torch");
    TypeRegistry::Get().Register<CameraShake>("CameraShake");
}

}  // namespace ovelka

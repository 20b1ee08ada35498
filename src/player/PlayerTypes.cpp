#include "PlayerTypes.h"

#include "CameraShake.h"
#include "GodMode.h"
#include "InputManager.h"
#include "Torch.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterPlayerTypes() {
    auto& types = TypeRegistry::Get();
    types.Register<InputManager>("InputManager");
    types.Register<MobileDisableAutoSwitchControls>("MobileDisableAutoSwitchControls");
    types.Register<GodMode>("GodMode");
    types.Register<Torch>("Torch");
    types.Register<CameraShake>("CameraShake");
}

}  // namespace ovelka

#include "PlayerTypes.h"

#include "CameraLook.h"
#include "CameraShake.h"
#include "GodMode.h"
#include "InputManager.h"
#include "MovementController.h"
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
    types.Register<MovementController>("MovementController");
    types.Register<CameraLook>("CameraLook");
}

}  // namespace ovelka

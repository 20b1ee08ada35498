#include "PlayerTypes.h"

#include "CameraLook.h"
#include "InputManager.h"
#include "MovementController.h"

#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterPlayerTypes() {
    auto& types = TypeRegistry::Get();
    types.Register<InputManager>("InputManager");
    types.Register<MobileDisableAutoSwitchControls>("MobileDisableAutoSwitchControls");
    types.Register<MovementController>("MovementController");
    types.Register<CameraLook>("CameraLook");
}

}  // namespace ovelka

#include "PlayerTypes.h"

#include "InputManager.h"

#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterPlayerTypes() {
    auto& types = TypeRegistry::Get();
    types.Register<InputManager>("InputManager");
    types.Register<MobileDisableAutoSwitchControls>("MobileDisableAutoSwitchControls");
}

}  // namespace ovelka

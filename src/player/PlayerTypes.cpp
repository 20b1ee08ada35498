/*
 * Makes the player behaviours known to the type registry, each under its own class name, so that
 * scene files can refer to them. RegisterPlayerTypes() has to run before a scene that uses these
 * names is loaded.
 */
#include "PlayerTypes.h"

#include "CameraLook.h"
#include "CameraShake.h"
#include "DebugCanvas.h"
#include "GodMode.h"
#include "GravityModifier.h"
#include "HideSounds.h"
#include "InputManager.h"
#include "MovementController.h"
#include "PhysicsFirstPersonController.h"
#include "Player.h"
#include "PlayerSpawner.h"
#include "Torch.h"

#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterPlayerTypes() {
    auto& types = TypeRegistry::Get();
    // The string is the name looked up from scene files, so renaming a class need not change it,
    // while changing the string breaks scenes using the old one.
    types.Register<InputManager>("InputManager");
    types.Register<MobileDisableAutoSwitchControls>("MobileDisableAutoSwitchControls");
    types.Register<GodMode>("GodMode");
    types.Register<Torch>("Torch");
    types.Register<CameraShake>("CameraShake");
    types.Register<PhysicsFirstPersonController>("PhysicsFirstPersonController");
    types.Register<PlayerSpawner>("PlayerSpawner");
    types.Register<Player>("Player");
    types.Register<GravityModifier>("GravityModifier");
    types.Register<DebugCanvas>("DebugCanvas");
    types.Register<MovementController>("MovementController");
    types.Register<CameraLook>("CameraLook");
    types.Register<HideSounds>("HideSounds");
}

}  // namespace ovelka

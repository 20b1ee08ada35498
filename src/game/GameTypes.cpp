/*
 * Enters the game-flow behaviours into the process's single TypeRegistry, each under a string
 * equal to its class name. A behaviour added to this folder needs its own line here before scene
 * files can refer to it by name.
 */
#include "GameTypes.h"

#include "DeviceText.h"
#include "EndingSequence.h"
#include "FreePointer.h"
#include "GameManager.h"
#include "GraphicsSettingsManager.h"
#include "MenuBackdrop.h"
#include "MissionUITrigger.h"
#include "PauseMenu.h"
#include "PlayerSettings.h"
#include "QuitPrompt.h"
#include "ScaleUpOnHover.h"
#include "SceneLoader.h"
#include "ScrollingText.h"
#include "SoundManager.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterGameTypes() {
    // One line per behaviour.
    TypeRegistry& r = TypeRegistry::Get();
    // The string is the key that scene files use, so renaming a class must leave its string alone
    // or change the scenes with it.
    r.Register<SoundManager>("SoundManager");
    r.Register<GameManager>("GameManager");
    r.Register<SceneLoader>("SceneLoader");
    r.Register<GraphicsSettingsManager>("GraphicsSettingsManager");
    r.Register<MissionUITrigger>("MissionUITrigger");
    r.Register<DeviceText>("DeviceText");
    r.Register<FreePointer>("FreePointer");
    r.Register<ScaleUpOnHover>("ScaleUpOnHover");
    r.Register<EndingSequence>("EndingSequence");
    // This type and the next two, Lightning and Rain, come from MenuBackdrop.h together.
    r.Register<DriftingLight>("DriftingLight");
    r.Register<Lightning>("Lightning");
    r.Register<Rain>("Rain");
    r.Register<ScrollingText>("ScrollingText");
    r.Register<PauseMenu>("PauseMenu");
    r.Register<PlayerSettings>("PlayerSettings");
    r.Register<QuitPrompt>("QuitPrompt");
}

}  // namespace ovelka

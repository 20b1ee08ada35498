// SceneLoader.h: switches scenes and quits the application; its operations are entry points for menu controls. The
// first loader created survives every scene load; a later one removes its own object on creation, handing the
// controls of its scene that were bound to it over to the surviving loader.
#pragma once

#include <string>

#include "platform/core/TypeBuilder.h"

namespace ovelka {

class SceneLoader : public Behaviour {
public:
    static void Reflect(TypeBuilder<SceneLoader>& t);

    // The surviving loader, or null.
    static SceneLoader* Instance() { return _instance.Get(); }

    void Awake() override;

    // Class-wide loads. The game and car-menu loads set the game time scale to 1 first; the others keep it.
    static void LoadGameScene();
    static void LoadMenuScene();
    static void LoadSceneByIndex(int index);  // position in the build list

    void LoadCarMenuScene();
    void LoadAboutScene();
    void LoadCreditsScene();
    void LoadSettingsScene();
    void QuitGame();

private:
    void Singleton();
    static void Load(const std::string& name, bool resetTimeScale);

    static inline Ref<SceneLoader> _instance;
};

}  // namespace ovelka

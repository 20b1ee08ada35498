/*
 * Keeps one loader alive across scenes and turns each menu action into a scene load by name or
 * index, or a request to quit. Awake decides whether a new loader becomes the survivor or hands
 * its references over and goes. The static loads work without a loader, as they then use the
 * current engine.
 */
#include "SceneLoader.h"

#include "platform/core/Engine.h"

namespace ovelka {

namespace {

// Points every reference of the scene's components at from (a removed loader) to to instead: the controls of a
// later scene then reach the surviving loader.
void Retarget(Scene& scene, const SceneLoader& from, SceneLoader& to) {
    // The map has a single entry, so only references to the removed loader change; fields without
    // a remap function are skipped.
    const RefRemap map{{RemapKey(from.Id()), &to}};
    for (const auto& object : scene.Objects())
        for (Component* c : object->GetComponents<Component>())
            if (const TypeInfo* type = c->Type())
                for (const FieldInfo& f : type->fields)
                    if (f.remap) f.remap(*c, map);
}

}  // namespace

void SceneLoader::Reflect(TypeBuilder<SceneLoader>& t) {
    // Class-wide loads are reached through any loader object a control is bound to.
    t.Method("LoadGameScene", &SceneLoader::LoadGameScene)
        .Method("LoadMenuScene", &SceneLoader::LoadMenuScene)
        .Method("LoadSceneByIndex", &SceneLoader::LoadSceneByIndex)
        .Method("LoadCarMenuScene", &SceneLoader::LoadCarMenuScene)
        .Method("LoadAboutScene", &SceneLoader::LoadAboutScene)
        .Method("LoadCreditsScene", &SceneLoader::LoadCreditsScene)
        .Method("LoadSettingsScene", &SceneLoader::LoadSettingsScene)
        .Method("QuitGame", &SceneLoader::QuitGame)
        .State("isInstance", [](const SceneLoader& l) { return Instance() == &l; });
}

void SceneLoader::Awake() { Singleton(); }

void SceneLoader::Singleton() {
    // When the earlier loader no longer exists, Instance is null and this one takes its place.
    if (SceneLoader* survivor = Instance(); survivor && survivor != this) {
        // Has to come before Destroy, or the controls would be left bound to a loader that is
        // gone.
        Retarget(gameObject().scene(), *this, *survivor);
        gameObject().scene().Destroy(&gameObject());
        return;
    }
    _instance = this;
    gameObject().scene().DontDestroyOnLoad(gameObject());
}

void SceneLoader::Load(const std::string& name, bool resetTimeScale) {
    // Static callers have no object of their own, so the engine comes from the survivor or,
    // failing that, from Engine::Current; with neither, nothing is loaded.
    Engine* engine = Instance() ? &Instance()->engine() : Engine::Current();
    if (!engine) return;
    if (resetTimeScale) engine->time().SetTimeScale(1);
    engine->scenes().LoadScene(name);
}

void SceneLoader::LoadGameScene() { Load("ExperimentScene", true); }
void SceneLoader::LoadMenuScene() { Load("MenuScene", false); }
void SceneLoader::LoadSceneByIndex(int index) {
    Engine* engine = Instance() ? &Instance()->engine() : Engine::Current();
    if (engine) engine->scenes().LoadScene(index);
}
void SceneLoader::LoadCarMenuScene() { Load("CarMenuScene", true); }
void SceneLoader::LoadAboutScene() { Load("AboutScene", false); }
void SceneLoader::LoadCreditsScene() { Load("CreditsScene", false); }
void SceneLoader::LoadSettingsScene() { Load("SettingsScene", false); }
void SceneLoader::QuitGame() { engine().RequestQuit(); }

}  // namespace ovelka

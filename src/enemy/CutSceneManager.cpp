/*
 * Start subscribes to the ritual event; PlayCutScene swaps the objects at once and leaves the way
 * back to a sequence that waits in real time.
 */
#include "CutSceneManager.h"

#include "interaction/MagicCircle.h"
#include "platform/core/Engine.h"

namespace ovelka {

void CutSceneManager::Reflect(TypeBuilder<CutSceneManager>& t) {
    t.Field("_playerCamera", &CutSceneManager::_playerCamera)
        .Field("_playerCanvas", &CutSceneManager::_playerCanvas)
        .Field("_torch", &CutSceneManager::_torch)
        .Field("_ovelka", &CutSceneManager::_ovelka)
        .Field("_cutScene", &CutSceneManager::_cutScene)
        .Field("_cutSceneDuration", &CutSceneManager::_cutSceneDuration)
        .Method("PlayCutScene", &CutSceneManager::PlayCutScene);
}

void CutSceneManager::Start() { MagicCircle::MagicPerformed.Add(this, [this] { PlayCutScene(); }); }

void CutSceneManager::PlayCutScene() {
    if (_cutScene) _cutScene->SetActive(true);
    for (const Ref<GameObject>& off : {_playerCamera, _playerCanvas, _torch, _ovelka})
        if (off) off->SetActive(false);
    // Seconds become milliseconds: 12 gives 12000. The sequence holds its own references and uses
    // nothing of this manager after the wait.
    Play(engine(), _playerCamera, _cutScene, _cutSceneDuration * 1000);
}

RealtimeSequence CutSceneManager::Play(Engine&, Ref<GameObject> camera, Ref<GameObject> cutScene, int ms) {
    co_await WaitMs(ms);
    // Tested after the wait, since either object may be unassigned or destroyed by then.
    if (camera) camera->SetActive(true);
    if (cutScene) cutScene->SetActive(false);
}

}  // namespace ovelka

/*
 * Turns each jump scare into either a respawn or the end of the run. Start subscribes to the kill
 * event, whose listener launches the Respawn coroutine; that moves the player, activates the ghost
 * and then branches on the respawn count. RestartGame and the ad's closing share one stored action
 * that loads the game scene.
 */
#include "GameManager.h"

#include "SceneLoader.h"
#include "enemy/Jumpscare.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "player/MovementController.h"
#include "services/AdMobAdsManager.h"

namespace ovelka {

void GameManager::Reflect(TypeBuilder<GameManager>& t) {
    t.Field("_ovelkaTransform", &GameManager::_ovelkaTransform)
        .Field("_playerTransform", &GameManager::_playerTransform)
        .Field("_totalRespawns", &GameManager::_totalRespawns)
        .Field("_playerRespawnPoint", &GameManager::_playerRespawnPoint)
        .Field("_blackPanel", &GameManager::_blackPanel)
        .Field("_gameOverPanel", &GameManager::_gameOverPanel)
        .Field("_barricadingPlanks", &GameManager::_barricadingPlanks)
        .Field("_blackPanelActivationDelay", &GameManager::_blackPanelActivationDelay)
        .Field("_blackPanelDeactivationDelay", &GameManager::_blackPanelDeactivationDelay)
        .Method("RestartGame", &GameManager::RestartGame)
        .Method("RespawnPlayer", &GameManager::RespawnPlayer)
        .State("_respawnCount", &GameManager::_respawnCount);
}

void GameManager::Awake() {
    // Respawned lives for the whole process already.
    if (_playerTransform) _movementController = _playerTransform->gameObject().GetComponent<MovementController>();
    // Set in Awake, so that it is in place before RestartGame calls it or hands it to the ads
    // manager.
    onAdCloseAction = [] { SceneLoader::LoadGameScene(); };
}

void GameManager::Start() {
    tween::KillAll(engine());
    Jumpscare::JumpScareOccured.Add(this, [this] { RespawnPlayer(); });
    _adMobAdsManager = gameObject().scene().FindObjectOfType<AdMobAdsManager>();
}

void GameManager::RespawnPlayer() { Respawn(engine(), this); }

void GameManager::MoveOvelka() {
    if (_ovelkaTransform) _ovelkaTransform->gameObject().SetActive(true);
}

// The player and the ghost are handled before the branch, so this happens on the final death too.
// After that the coroutine either shows the game-over panel and ends, or goes through the two
// waits of the black panel.
RealtimeSequence GameManager::Respawn(Engine&, Ref<GameManager> self) {
    if (self->_movementController && self->_playerRespawnPoint)
        self->_movementController->RespawnPlayer(self->_playerRespawnPoint->Position());
    self->MoveOvelka();
    // With _totalRespawns at 3, the deaths that find the count at 0 and 1 respawn; the third finds
    // 2, which is not below 3 - 1, and ends the game.
    if (self->_respawnCount >= self->_totalRespawns - 1) {
        if (self->_gameOverPanel) self->_gameOverPanel->SetActive(true);
        co_return;
    }
    if (GameObject* planks = self->_barricadingPlanks.Get())
        planks->scene().Instantiate(*planks, planks->transform().Position(), quat(1, 0, 0, 0));
    ++self->_respawnCount;
    // The waits are real time, and the scene may be unloaded meanwhile: only what is still alive is touched.
    Ref<GameObject> blackPanel = self->_blackPanel;
    Ref<AdMobAdsManager> ads = self->_adMobAdsManager;
    Engine& engine = self->engine();
    // With the default delays the panel appears 900 ms after the death and goes 3000 ms later, at
    // about 3900 ms.
    co_await WaitMs(self->_blackPanelActivationDelay);
    if (!self) co_return;
    if (blackPanel) blackPanel->SetActive(true);
    Respawned.Raise();
    // Listeners of Respawned run arbitrary code, so self is tested again after the raise. The draw
    // yields 0 or 1, and it is made before ads is looked at, so it uses up a random number even
    // without an ads manager.
    if (self && engine.random().Range(0, 2) == 0 && ads) ads->ShowInterstitialAd();
    if (!self) co_return;
    co_await WaitMs(self->_blackPanelDeactivationDelay);
    if (self && blackPanel) blackPanel->SetActive(false);
}

void GameManager::RestartGame() {
    AdMobAdsManager* ads = _adMobAdsManager.Get();
    if (!ads) {
        // With no ads manager there is no closing to wait for, so the scene load runs directly.
        onAdCloseAction();
        return;
    }
    // Without an interstitial ready the game scene loads at once: the game-over panel is no dead end.
    const bool ready = ads->InterstitialReady();
    ads->ShowInterstitialAd();
    ads->SetADCloseAction(onAdCloseAction);
    if (!ready) onAdCloseAction();
}

}  // namespace ovelka

// GameManager.h: decides what a death means. Each jump scare sends the player back to the respawn point and wakes
// the ghost; while lives remain it copies the barricading planks, darkens the screen for a while, raises Respawned
// and, on a coin toss, shows an interstitial. The last death shows the game-over panel, whose restart control
// shows an interstitial and loads the game scene when the player closes it.
#pragma once

#include <functional>

#include "platform/core/GlobalEvent.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class AdMobAdsManager;
class MovementController;

class GameManager : public Behaviour {
public:
    static void Reflect(TypeBuilder<GameManager>& t);

    // Raised after each respawn that is not the last. Lives for the whole process.
    static inline GlobalEvent<> Respawned;

    void Awake() override;
    void Start() override;

    // The listener of the jump scare's kill event: starts the respawn sequence.
    void RespawnPlayer();
    // Reached from a control of the game-over panel: shows an interstitial and loads the game scene once it closes.
    void RestartGame();

    int RespawnCount() const { return _respawnCount; }

    // Runs when a restart's interstitial closes; loads the game scene.
    std::function<void()> onAdCloseAction;

private:
    void MoveOvelka();
    static RealtimeSequence Respawn(Engine& engine, Ref<GameManager> self);

    Ref<Transform> _ovelkaTransform;      // the ghost; activated on every death
    Ref<Transform> _playerTransform;      // the player's body; read on creation for its MovementController
    int _totalRespawns = 3;               // lives [Limit: any; 1 or less makes the first death final]
    int _respawnCount = 0;                // respawns so far in this scene
    Ref<Transform> _playerRespawnPoint;   // where the player is put back
    Ref<GameObject> _blackPanel;          // full-screen dark panel shown during a respawn
    Ref<GameObject> _gameOverPanel;       // shown on the final death
    Ref<GameObject> _barricadingPlanks;   // template copied once per respawn
    Ref<MovementController> _movementController;
    Ref<AdMobAdsManager> _adMobAdsManager;  // found on the first frame
    int _blackPanelActivationDelay = 900;     // [Limit: >= 0] [Units: ms of real time] death to black panel
    int _blackPanelDeactivationDelay = 3000;  // [Limit: >= 0] [Units: ms of real time] how long the panel stays
};

}  // namespace ovelka

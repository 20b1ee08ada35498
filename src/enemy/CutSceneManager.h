// CutSceneManager.h: the cut scene after the magic circle's ritual: the cut scene object plays for
// _cutSceneDuration seconds in place of the player's camera, interface, torch and the ghost; only the camera comes
// back.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class CutSceneManager : public Behaviour {
public:
    static void Reflect(TypeBuilder<CutSceneManager>& t);
    // Plays the cut scene on every MagicCircle.MagicPerformed from the first frame on.
    void Start() override;
    // Shows the cut scene at once; _cutSceneDuration × 1000 ms (real time) later the player's camera is back.
    void PlayCutScene();

private:
    static RealtimeSequence Play(Engine& engine, Ref<GameObject> camera, Ref<GameObject> cutScene, int ms);

    Ref<GameObject> _playerCamera;
    Ref<GameObject> _playerCanvas;  // the player's on-screen interface
    Ref<GameObject> _torch;
    Ref<GameObject> _ovelka;
    Ref<GameObject> _cutScene;
    int _cutSceneDuration = 0;      // [Limit: >= 0] [Units: s]
};

}  // namespace ovelka

// HideSounds.h: on the player's body beside its MovementController; plays one clip when the player gets into a
// hiding spot and another when the player comes out, through the body's audio source.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class MovementController;

class HideSounds : public Behaviour {
public:
    static void Reflect(TypeBuilder<HideSounds>& t);
    void Start() override;
    void Update() override;

private:
    AssetPath _hideClip;   // getting in
    AssetPath _leaveClip;  // coming out
    float _volume = 1;     // [Limit: 0..1] of both clips
    MovementController* _player = nullptr;  // on the same object
    AudioSource* _audioSource = nullptr;    // on the same object
    bool _wasHidden = false;
};

}  // namespace ovelka

// AudioDistanceController.h: pauses the audio source on its object while the player is farther than MaxDistance, and
// plays it again when the player comes back.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class AudioDistanceController : public Behaviour {
public:
    static void Reflect(TypeBuilder<AudioDistanceController>& t);
    void Start() override;
    void Update() override;

    Ref<Transform> Player;  // the player's body
    float MaxDistance = 10;  // [Units: m] the source pauses beyond this

private:
    Ref<AudioSource> _audioSource;  // on the same object, taken on the first frame
    bool _wasPlaying = false;       // the source counts as one that should play; never cleared
};

}  // namespace ovelka

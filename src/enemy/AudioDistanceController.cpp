/*
 * Checks each frame how far the player is and pauses or resumes the object's source, which Start
 * fetches along with whether it was already playing.
 */
#include "AudioDistanceController.h"

#include "platform/core/Engine.h"

namespace ovelka {

void AudioDistanceController::Reflect(TypeBuilder<AudioDistanceController>& t) {
    t.Field("Player", &AudioDistanceController::Player).Field("MaxDistance", &AudioDistanceController::MaxDistance);
}

void AudioDistanceController::Start() {
    _audioSource = GetComponent<AudioSource>();
    _wasPlaying = _audioSource && _audioSource->isPlaying();
    if (!Player) engine().log().Error("Player transform not assigned in the inspector.");
}

void AudioDistanceController::Update() {
    if (!Player || !_audioSource) return;
    const float d = glm::distance(Player->Position(), transform().Position());
    if (d > MaxDistance) {
        if (_audioSource->isPlaying()) {
            _audioSource->Pause();
            _wasPlaying = true;
        }
        return;
    }
    // Resumes only a source that played at Start or was paused above. At exactly MaxDistance the
    // player counts as near.
    if (!_audioSource->isPlaying() && _wasPlaying) _audioSource->Play();
}

}  // namespace ovelka

/*
 * Polls the movement controller's hidden state and plays a clip only in a frame where it differs
 * from the remembered one.
 */
#include "HideSounds.h"

#include "MovementController.h"
#include "platform/core/Engine.h"

namespace ovelka {

void HideSounds::Reflect(TypeBuilder<HideSounds>& t) {
    t.Field("_hideClip", &HideSounds::_hideClip)
        .Field("_leaveClip", &HideSounds::_leaveClip)
        .Field("_volume", &HideSounds::_volume);
}

void HideSounds::Start() {
    _player = GetComponent<MovementController>();
    _audioSource = GetComponent<AudioSource>();
    if (!_player || !_audioSource)
        engine().log().Error("HideSounds on '" + gameObject().Name() +
                             "' needs a MovementController and an AudioSource on its object");
    // Starting from the present state keeps a player who begins hidden from setting off a clip.
    _wasHidden = _player && _player->IsPlayerHidden();
}

void HideSounds::Update() {
    if (!_player || !_audioSource) return;
    const bool hidden = _player->IsPlayerHidden();
    if (hidden == _wasHidden) return;
    // Stored before the clip is checked, so a change with an empty clip passes silently.
    _wasHidden = hidden;
    const AssetPath& clip = hidden ? _hideClip : _leaveClip;
    if (!clip.Empty()) _audioSource->PlayOneShot(clip, glm::clamp(_volume, 0.0f, 1.0f));
}

}  // namespace ovelka

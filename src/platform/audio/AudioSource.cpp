/*
 * Turns calls on a scene object into calls on the AudioSystem, which owns the voices; the source
 * itself keeps just its settings and a pointer to the system. _system is fetched on enabling, or
 * by an earlier play, and cleared on disabling. The setters store their value at any time but
 * reach voices only in between.
 */
#include "AudioSource.h"

#include "AudioSystem.h"
#include "platform/core/Engine.h"

namespace ovelka {

// The fields bind to the raw members, so no limit is applied here; AudioSystem clamps the values
// as it reads them.
void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::_clip)
        .Field("volume", &AudioSource::_volume)
        .Field("pitch", &AudioSource::_pitch)
        .Field("loop", &AudioSource::_loop)
        .Field("playOnAwake", &AudioSource::_playOnAwake)
        .Field("spatialBlend", &AudioSource::_spatialBlend)
        .Field("minDistance", &AudioSource::_minDistance)
        .Field("maxDistance", &AudioSource::_maxDistance)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop);
}

// Lets other code play this source before its own OnEnable has run, provided it is already active
// and enabled.
AudioSystem* AudioSource::Attached() {
    if (!_system && IsActiveAndEnabled()) _system = engine().Get<AudioSystem>();
    return _system;
}

void AudioSource::OnEnable() {
    AudioSystem* system = Attached();
    if (!system) return;
    system->Prepare(*this);  // decode now, not at the first play
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    if (_system) _system->Stop(*this, /*oneShots=*/true);
    _system = nullptr;
}

// Voices hold a raw pointer to their source, so none may keep it after this.
AudioSource::~AudioSource() {
    if (_system) _system->Stop(*this, /*oneShots=*/true);
}

void AudioSource::SetClip(const AssetPath& clip) {
    // Setting the same clip again must not cut off the one that plays.
    if (clip == _clip) return;
    _clip = clip;  // into the path's own buffer: footsteps that take turns allocate nothing
    if (_system) _system->Stop(*this, /*oneShots=*/false);
}

// Kept unclamped, so Volume() returns what was set; Refresh passes the limited value on to the
// voices.
void AudioSource::SetVolume(float volume) {
    _volume = volume;
    if (_system) _system->Refresh(*this);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (_system) _system->Refresh(*this);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_system) _system->Refresh(*this);
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = blend;
    if (_system) _system->Refresh(*this);
}

void AudioSource::SetMinDistance(float distance) {
    _minDistance = distance;
    if (_system) _system->Refresh(*this);
}

void AudioSource::SetMaxDistance(float distance) {
    _maxDistance = distance;
    if (_system) _system->Refresh(*this);
}

// On true, _system is set, which Play and PlayOneShot rely on. An engine without an AudioSystem
// gives false with no warning.
bool AudioSource::CanPlay() {
    if (IsActiveAndEnabled()) return Attached() != nullptr;
    engine().log().Warning("The AudioSource of '" + gameObject().Name() + "' is disabled and cannot play");
    return false;
}

void AudioSource::Play() {
    if (CanPlay()) _system->Play(*this);
}

void AudioSource::Pause() {
    if (_system) _system->Pause(*this);
}

void AudioSource::UnPause() {
    if (_system) _system->UnPause(*this);
}

void AudioSource::Stop() {
    if (_system) _system->Stop(*this, /*oneShots=*/true);
}

bool AudioSource::isPlaying() const { return _system && _system->IsPlaying(*this); }

void AudioSource::PlayOneShot(const AssetPath& clip, float volumeScale) {
    if (CanPlay()) _system->PlayOneShot(*this, clip.path, volumeScale);
}

}  // namespace ovelka

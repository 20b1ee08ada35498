// AudioSource.h: plays a clip (and one-shots over it) from its object's place, heard by the AudioListener.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class AudioSystem;

class AudioSource : public Behaviour {
public:
    static void Reflect(TypeBuilder<AudioSource>& t);

    const AssetPath& Clip() const { return _clip; }
    // A different clip stops the clip that plays (not the one-shots). Values out of the limits below are clamped
    // where they are applied.
    void SetClip(const AssetPath& clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float distance);
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance);

    // Plays the clip from its start; a paused source resumes where it was instead.
    void Play();
    // Pauses the clip and the one-shots; UnPause resumes them.
    void Pause();
    void UnPause();
    // Stops the clip and the one-shots.
    void Stop();
    // Whether the clip or a one-shot is sounding (not while paused).
    bool isPlaying() const;
    // Plays clip once, mixed with whatever already plays, at volumeScale [0, 2] times the source's volume. It
    // follows the source while it moves; Stop and Pause reach it too.
    void PlayOneShot(const AssetPath& clip, float volumeScale = 1);

    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

private:
    AudioSystem* Attached();
    bool CanPlay();  // warns when the source is disabled

    AssetPath _clip;
    float _volume = 1;           // [Limit: 0..1]
    float _pitch = 1;            // playback speed [Limit: 0.01..3]
    bool _loop = false;
    bool _playOnAwake = true;    // plays the clip each time the source becomes active and enabled
    float _spatialBlend = 0;     // 0: 2D (no panning, no distance roll-off), 1: fully 3D [Limit: 0..1]
    float _minDistance = 1;      // full volume within this distance [Units: m]
    float _maxDistance = 500;    // the roll-off (inverse distance) stops here [Units: m]
    AudioSystem* _system = nullptr;  // set while active and enabled
};

}  // namespace ovelka

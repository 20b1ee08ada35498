#include "AudioSystem.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AudioListener.h"
#include "AudioSource.h"
#include "platform/core/Engine.h"

namespace ovelka {

namespace {
constexpr int kChunkFrames = 1024;  // the loopback device mixes this many sample frames per call at most
constexpr float kMinPitch = 0.01f, kMaxPitch = 3;
constexpr float kMinDistance = 0.001f;

int State(unsigned source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}
}  // namespace

const char* PlayKindName(PlayKind kind) {
    switch (kind) {
        case PlayKind::Play: return "play";
        case PlayKind::OneShot: return "one-shot";
        case PlayKind::Resume: return "resume";
    }
    return "?";
}

AudioSystem::AudioSystem(Engine& engine, AudioOptions options)
    : _engine(engine), _options(std::move(options)), _clips(engine.AssetDir(), engine.log()) {
    std::string error;
    if (_options.output == AudioOptions::Output::Device) {
        _device = AudioDevice::OpenOutput(_options.deviceName, error);
        if (!_device) {
            _engine.log().Error("No audio device (" + error + "): the game goes on without sound");
            _silent = true;
            _options.keepRender = false;
        }
    }
    if (!_device) {
        _device = AudioDevice::OpenLoopback(_options.sampleRate, _silent ? 2 : _options.channels, error);
        if (!_device) {
            _engine.log().Error("No audio at all: " + error);
            _silent = true;
            return;
        }
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0);
    _voices.reserve(MaxVoices);
    _scratch.resize(size_t(kChunkFrames) * _device->Channels());
}

AudioSystem::~AudioSystem() {
    for (Voice& v : _voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
}

// ---- Listener

void AudioSystem::AddListener(AudioListener& l) { _listeners.push_back(&l); }

void AudioSystem::RemoveListener(AudioListener& l) { std::erase(_listeners, &l); }

void AudioSystem::UpdateListener() {
    AudioListener* chosen = nullptr;
    for (AudioListener* l : _listeners)
        if (l->gameObject().CompareTag("MainCamera")) {
            chosen = l;
            break;
        }
    if (!chosen && !_listeners.empty()) chosen = _listeners.front();
    _hasListener = chosen != nullptr;
    alListenerf(AL_GAIN, _hasListener ? _masterVolume : 0.0f);
    if (!chosen) {
        if (!_noListenerReported && BusyVoices() > 0) {
            _engine.log().Warning("No active AudioListener: sounds play unheard");
            _noListenerReported = true;
        }
        return;
    }
    _noListenerReported = false;
    _listenerPosition = chosen->transform().Position();
    _listenerRotation = chosen->transform().Rotation();
}

// ---- Voices

size_t AudioSystem::BusyVoices() const {
    return size_t(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.owner != nullptr; }));
}

AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& s) {
    for (Voice& v : _voices)
        if (v.owner == &s && !v.oneShot) return &v;
    return nullptr;
}

AudioSystem::Voice* AudioSystem::Acquire(AudioSource& s, const AudioClip& clip, bool oneShot, float volumeScale) {
    if (!_device) return nullptr;
    Voice* voice = nullptr;
    for (Voice& v : _voices)
        if (!v.owner) {
            voice = &v;
            break;
        }
    if (!voice && _voices.size() < MaxVoices) {
        Voice v;
        alGenSources(1, &v.source);
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 1);
        alSourcef(v.source, AL_MAX_GAIN, MaxVolumeScale);
        voice = &_voices.emplace_back(v);
    }
    if (!voice) {
        if (!_voicesReported)
            _engine.log().Warning("All " + std::to_string(MaxVoices) + " audio voices are busy: '" +
                                  s.gameObject().Name() + "' is not heard");
        _voicesReported = true;
        return nullptr;
    }
    voice->owner = &s;
    voice->oneShot = oneShot;
    voice->volumeScale = volumeScale;
    alSourcei(voice->source, AL_BUFFER, ALint(clip.Buffer()));
    Configure(*voice);
    Place(*voice);
    alSourcePlay(voice->source);
    return voice;
}

void AudioSystem::Release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.owner = nullptr;
    _voicesReported = false;
}

void AudioSystem::Configure(const Voice& v) const {
    const AudioSource& s = *v.owner;
    const float minDistance = std::max(s.MinDistance(), kMinDistance);
    alSourcef(v.source, AL_GAIN, std::clamp(s.Volume(), 0.0f, 1.0f) * v.volumeScale);
    alSourcef(v.source, AL_PITCH, std::clamp(s.Pitch(), kMinPitch, kMaxPitch));
    alSourcei(v.source, AL_LOOPING, !v.oneShot && s.Loop() ? AL_TRUE : AL_FALSE);
    alSourcef(v.source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(v.source, AL_MAX_DISTANCE, std::max(s.MaxDistance(), minDistance));
}

void AudioSystem::Place(const Voice& v) const {
    // Voices sit relative to the listener, in its frame: the game's +Z forward is OpenAL's -Z (right-handed).
    // A 2D source sits on the listener; a partly 3D one part way toward its place.
    const AudioSource& s = *v.owner;
    const vec3 local = glm::inverse(_listenerRotation) * (s.transform().Position() - _listenerPosition);
    const vec3 p = local * std::clamp(s.SpatialBlend(), 0.0f, 1.0f);
    alSource3f(v.source, AL_POSITION, p.x, p.y, -p.z);
}

void AudioSystem::Refresh(const AudioSource& s) {
    for (Voice& v : _voices)
        if (v.owner == &s) Configure(v);
}

// ---- What sources do

void AudioSystem::Play(AudioSource& s) {
    if (Resume(s)) {
        Record(PlayKind::Resume, s, s.Clip().path, s.Volume());
        return;
    }
    if (s.Clip().Empty()) return;
    const AudioClip* clip = _clips.Get(s.Clip().path);
    if (!clip) return;
    if (Voice* v = MainVoice(s)) Release(*v);
    if (Acquire(s, *clip, false, 1)) Record(PlayKind::Play, s, s.Clip().path, s.Volume());
}

void AudioSystem::PlayOneShot(AudioSource& s, const std::string& path, float volumeScale) {
    if (path.empty()) {
        _engine.log().Warning("PlayOneShot on '" + s.gameObject().Name() + "' without a clip");
        return;
    }
    const AudioClip* clip = _clips.Get(path);
    if (!clip) return;
    volumeScale = std::clamp(volumeScale, 0.0f, MaxVolumeScale);
    if (Acquire(s, *clip, true, volumeScale)) Record(PlayKind::OneShot, s, path, s.Volume() * volumeScale);
}

void AudioSystem::Pause(AudioSource& s) {
    for (Voice& v : _voices)
        if (v.owner == &s && State(v.source) == AL_PLAYING) alSourcePause(v.source);
}

void AudioSystem::UnPause(AudioSource& s) {
    if (Resume(s)) Record(PlayKind::Resume, s, s.Clip().path, s.Volume());
}

bool AudioSystem::Resume(AudioSource& s) {
    bool resumed = false;
    for (Voice& v : _voices)
        if (v.owner == &s && State(v.source) == AL_PAUSED) {
            alSourcePlay(v.source);
            resumed = true;
        }
    return resumed;
}

void AudioSystem::Stop(AudioSource& s, bool oneShots) {
    for (Voice& v : _voices)
        if (v.owner == &s && (oneShots || !v.oneShot)) Release(v);
}

bool AudioSystem::IsPlaying(const AudioSource& s) const {
    for (const Voice& v : _voices)
        if (v.owner == &s && State(v.source) == AL_PLAYING) return true;
    return false;
}

void AudioSystem::Record(PlayKind kind, const AudioSource& s, const std::string& clip, float volume) {
    const bool keep = _options.output == AudioOptions::Output::Loopback;
    if (!keep && !_options.logPlays) return;
    const vec3 p = s.transform().Position();
    if (_options.logPlays) {
        char where[96];
        std::snprintf(where, sizeof where, "volume %.2f at (%.2f, %.2f, %.2f)", volume, p.x, p.y, p.z);
        _engine.log().Info(std::string("Audio ") + PlayKindName(kind) + " " + clip + " on '" +
                           s.gameObject().Name() + "' " + where);
    }
    if (!keep) return;
    const Time& t = _engine.time();
    if (_playLog.size() == kMaxPlayLog) _playLog.erase(_playLog.begin(), _playLog.begin() + kMaxPlayLog / 2);
    _playLog.push_back({kind, t.RealTime(), t.GameTime(), t.FrameCount(), _renderedFrames, &s.gameObject(),
                        s.gameObject().Name(), clip, volume, p});
}

// ---- Frame step 8

void AudioSystem::OnPause(bool paused) {
    _mixPaused = paused;
    if (_device) _device->SetPaused(paused);
}

void AudioSystem::SetMasterVolume(float volume) { _masterVolume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::Present() {
    if (!_device) return;
    if (!_device->IsLoopback() && !_lostReported && !_device->Connected()) {
        _engine.log().Error("The audio device '" + _device->Name() + "' is lost: the game goes on without sound");
        _lostReported = true;
    }
    UpdateListener();
    for (Voice& v : _voices) {
        if (!v.owner) continue;
        if (State(v.source) == AL_STOPPED) Release(v);
        else Place(v);
    }
    RenderDue();
}

void AudioSystem::RenderDue() {
    if (!_device->IsLoopback()) return;
    const int64_t target = std::llround(_engine.time().RealTime() * _device->SampleRate());
    while (_renderedFrames < target) {
        const int n = int(std::min<int64_t>(target - _renderedFrames, kChunkFrames));
        _device->Render(_scratch.data(), n);
        const size_t count = size_t(n) * _device->Channels();
        if (_options.keepRender) _render.insert(_render.end(), _scratch.begin(), _scratch.begin() + count);
        _wav.Write(_scratch.data(), n);
        _renderedFrames += n;
    }
}

std::string AudioSystem::RecordTo(const std::string& path) {
    if (!_device || !_device->IsLoopback() || _silent) return "only the loopback device's render can be recorded";
    if (std::string error = _wav.Open(path, _device->Channels(), _device->SampleRate()); !error.empty())
        return error;
    _wav.Write(_render.data(), int64_t(_render.size()) / _device->Channels());
    return {};
}

}  // namespace ovelka

/*
 * Plays the clips of all sources on a limited pool of OpenAL voices. A play goes from AudioSource
 * through the clip cache to Acquire, which picks a voice, sets it up with Configure and Place and
 * starts it. A voice is busy while it has an owner, and Release frees it. Once a frame, Present
 * takes the listener's pose, frees the voices that ended, places the rest and, on a loopback
 * device, renders up to the current real time. Without a device no voice is ever made.
 */
#include "AudioSystem.h"

#include <AL/al.h>

#include <algorithm>
#include <cctype>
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
constexpr int kVoicesPerClip = 2;  // made for each clip when it is prepared

// A path the clips are read from: .ogg or .wav, in any case.
bool IsClipPath(std::string_view path) {
    // A path without a dot is no clip; 'a/step.OGG' gives 'ogg' and is one.
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string ext(path.substr(dot + 1));
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == "ogg" || ext == "wav";
}

int State(unsigned source) {
    // Stays AL_STOPPED if the query fails, so such a voice counts as ended.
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
    : _engine(engine),
      _options(std::move(options)),
      _clips(engine.AssetDir(), engine.log()),
      _playLog(_options.output == AudioOptions::Output::Loopback ? kMaxPlayLog : 0) {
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
    // The gain is minDistance / distance, with the distance clamped to [minDistance, maxDistance].
    // RankOf repeats this formula, so the two must change together.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0);
    // Voice pointers from NewVoice and Acquire stay valid because the vector never grows past
    // this.
    _voices.reserve(MaxVoices);
    _scratch.resize(size_t(kChunkFrames) * _device->Channels());
}

AudioSystem::~AudioSystem() {
    // Runs before the members are destroyed, so the sources are deleted while the context still
    // exists and before the clip cache goes.
    for (Voice& v : _voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
}

// ---- Listener

void AudioSystem::AddListener(AudioListener& l) { _listeners.push_back(&l); }

void AudioSystem::RemoveListener(AudioListener& l) { std::erase(_listeners, &l); }

void AudioSystem::UpdateListener() {
    // The first listener tagged MainCamera wins, else the one registered longest. With none, the
    // gain is 0 and the last pose stays, so voices are still placed and still run to their end.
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
        // One warning for each spell without a listener, and only once something plays; the flag
        // is cleared below when a listener is back.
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
    // Counts paused voices too, and those that ended but have not been released yet.
    return size_t(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.owner != nullptr; }));
}

// A source has at most one such voice, since Play releases it before it acquires another.
AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& s) {
    for (Voice& v : _voices)
        if (v.owner == &s && !v.oneShot) return &v;
    return nullptr;
}

AudioSystem::Voice* AudioSystem::NewVoice(const AudioClip& clip) {
    if (_voices.size() == MaxVoices) return nullptr;
    Voice v;
    // Clears any earlier error, so that the check below sees only that of alGenSources.
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) return nullptr;  // the context may have fewer sources than MaxVoices
    // Positions then count as offsets from the listener. The OpenAL listener itself is never
    // moved; Place works out the offset instead.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 1);
    // The default cap of 1 would hold back one-shots louder than their source.
    alSourcef(v.source, AL_MAX_GAIN, MaxVolumeScale);
    alSourcei(v.source, AL_BUFFER, ALint(clip.Buffer()));
    v.buffer = clip.Buffer();
    return &_voices.emplace_back(v);
}

AudioSystem::Voice* AudioSystem::Acquire(AudioSource& s, const AudioClip& clip, bool oneShot, float volumeScale) {
    if (!_device) return nullptr;
    // A free voice that holds the clip already (or one that holds it and ended in the last render), else a new one
    // while there is room, else any free one: the voices come to hold the clips that play, so that a play binds no
    // buffer (which allocates in OpenAL).
    Voice* voice = nullptr;
    Voice* other = nullptr;
    for (Voice& v : _voices)
        if (v.buffer == clip.Buffer() && (!v.owner || State(v.source) == AL_STOPPED)) {
            if (v.owner) Release(v);
            voice = &v;
            break;
        } else if (!v.owner && !other) {
            other = &v;
        }
    if (!voice) voice = NewVoice(clip);
    if (!voice) voice = other;
    if (!voice) voice = GiveWay(s, volumeScale);
    // Reported once until Release frees a voice, so a burst of plays does not flood the log.
    if (!voice) {
        if (!_voicesReported)
            _engine.log().Warning("All " + std::to_string(_voices.size()) + " audio voices are busy: '" +
                                  s.gameObject().Name() + "' is not heard");
        _voicesReported = true;
        return nullptr;
    }
    voice->owner = &s;
    voice->oneShot = oneShot;
    voice->volumeScale = volumeScale;
    voice->started = ++_plays;
    // The voice is stopped or has never played here, as OpenAL refuses a new buffer on a playing
    // or paused source.
    if (voice->buffer != clip.Buffer()) {
        alSourcei(voice->source, AL_BUFFER, ALint(clip.Buffer()));
        voice->buffer = clip.Buffer();
    }
    // Both come before alSourcePlay, so that the first samples mixed already have the right gain,
    // pitch and place.
    Configure(*voice);
    Place(*voice);
    alSourcePlay(voice->source);
    return voice;
}

AudioSystem::Rank AudioSystem::RankOf(const AudioSource& s, float volumeScale, uint64_t started) const {
    // The inverse distance roll-off the voices are placed with (rolloff factor 1, clamped), at Place's distance.
    const float blend = std::clamp(s.SpatialBlend(), 0.0f, 1.0f);
    const float minDistance = std::max(s.MinDistance(), kMinDistance);
    // Example: volume 0.5, scale 1, blend 1, distances 1 to 500, heard from 10 m: the roll-off is
    // 1 / 10 = 0.1 and the loudness 0.05. With blend 0 the distance is 0, which clamps to 1 and
    // gives a roll-off of 1.
    const float distance = glm::length(s.transform().Position() - _listenerPosition) * blend;
    const float rolloff = minDistance / std::clamp(distance, minDistance, std::max(s.MaxDistance(), minDistance));
    // Compared in this order: a 2D sound outranks any placed one whatever its loudness, and the
    // play number only breaks ties.
    return {blend == 0, std::clamp(s.Volume(), 0.0f, 1.0f) * volumeScale * rolloff, started};
}

// Called only when no voice is free, so each one has an owner to read here.
AudioSystem::Voice* AudioSystem::GiveWay(const AudioSource& s, float volumeScale) {
    Voice* lowest = nullptr;
    Rank lowestRank;
    for (Voice& v : _voices) {
        const int state = State(v.source);
        if (state == AL_STOPPED) {  // ended since the last present step
            Release(v);
            return &v;
        }
        // A paused voice holds the position it is to resume from, and a loop that was cut off
        // would not come back by itself, so neither is taken.
        if (state != AL_PLAYING || (!v.oneShot && v.owner->Loop())) continue;
        if (const Rank rank = RankOf(*v.owner, v.volumeScale, v.started); !lowest || rank < lowestRank) {
            lowest = &v;
            lowestRank = rank;
        }
    }
    // _plays + 1 makes the new play the newest, so between equally loud sounds it wins over the
    // older one.
    if (!lowest || RankOf(s, volumeScale, _plays + 1) < lowestRank) return nullptr;
    Release(*lowest);
    return lowest;
}

// The buffer stays bound and v.buffer with it, which is how Acquire finds this voice again for the
// same clip.
void AudioSystem::Release(Voice& v) {
    alSourceStop(v.source);
    v.owner = nullptr;
    _voicesReported = false;
}

void AudioSystem::Configure(const Voice& v) const {
    const AudioSource& s = *v.owner;
    // Keeps the reference distance above zero, and the maximum is raised to it where it is
    // smaller: a minimum of 5 with a maximum of 2 gives 5 and 5, which is full volume at every
    // distance.
    const float minDistance = std::max(s.MinDistance(), kMinDistance);
    alSourcef(v.source, AL_GAIN, std::clamp(s.Volume(), 0.0f, 1.0f) * v.volumeScale);
    alSourcef(v.source, AL_PITCH, std::clamp(s.Pitch(), kMinPitch, kMaxPitch));
    // A one-shot ignores the source's loop setting, or it would never end.
    alSourcei(v.source, AL_LOOPING, !v.oneShot && s.Loop() ? AL_TRUE : AL_FALSE);
    alSourcef(v.source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(v.source, AL_MAX_DISTANCE, std::max(s.MaxDistance(), minDistance));
}

void AudioSystem::Place(const Voice& v) const {
    // Voices sit relative to the listener, in its frame: the game's +Z forward is OpenAL's -Z (right-handed).
    // A 2D source sits on the listener; a partly 3D one part way toward its place.
    const AudioSource& s = *v.owner;
    // Example: with no rotation, a source 10 m straight ahead has local (0, 0, 10); at blend 0.5
    // the voice goes to (0, 0, -5), still ahead but 5 m away.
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
    // Any paused voice of the source, a one-shot's included, turns this play into a resume, and
    // the clip does not start again.
    if (Resume(s)) {
        Record(PlayKind::Resume, s, s.Clip().path, s.Volume());
        return;
    }
    if (s.Clip().Empty()) return;
    const AudioClip* clip = _clips.Get(s.Clip().path);
    if (!clip) return;
    // Released first, so that the restart can take the same voice with its buffer still bound. A
    // clip that cannot be had has returned above, and the current sound goes on.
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
    // Only paused voices are started, because alSourcePlay on a playing source would send it back
    // to its beginning.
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
    // A voice that ended since the last Present still has its owner, so its state is asked as
    // well.
    for (const Voice& v : _voices)
        if (v.owner == &s && State(v.source) == AL_PLAYING) return true;
    return false;
}

std::string_view AudioSystem::Keep(std::string_view text) {
    // The set's strings do not move when it grows, so the views handed out stay valid as long as
    // the system lives. TextHash lets find take the view without building a string.
    if (auto it = _kept.find(text); it != _kept.end()) return *it;
    return *_kept.emplace(text).first;
}

void AudioSystem::PrepareClip(const std::string& path) {
    const AudioClip* clip = _clips.Get(path);
    if (!clip || !_device) return;
    if (_options.output == AudioOptions::Output::Loopback) Keep(path);
    // Voices holding it, for its first plays: one, and another while it still sounds.
    const auto holding = std::count_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.buffer == clip->Buffer(); });
    // Voices that hold the buffer already are counted, so preparing a clip again adds none; with
    // one there, one more is made. The loop also ends when NewVoice finds no room.
    for (auto n = holding; n < kVoicesPerClip && NewVoice(*clip); ++n) {
    }
}

void AudioSystem::Prepare(const AudioSource& s) {
    if (_options.output == AudioOptions::Output::Loopback) Keep(s.gameObject().Name());
    if (!s.Clip().Empty()) PrepareClip(s.Clip().path);
}

void AudioSystem::PrepareAssets(std::span<const std::string> paths) {
    if (!_device) return;
    for (const std::string& path : paths)
        if (IsClipPath(path)) _toPrepare.push_back(path);
    // Clips are appended behind those still waiting, and this frame number holds PrepareNext back
    // until a later frame.
    _queuedAtFrame = _engine.time().FrameCount();
}

void AudioSystem::PrepareNext() {
    // Not in the frame that read the scene, which has its load to carry.
    if (_nextToPrepare == _toPrepare.size() || _engine.time().FrameCount() == _queuedAtFrame) return;
    PrepareClip(_toPrepare[_nextToPrepare++]);
    // An index walks the queue and the strings are dropped together at its end, which saves
    // shifting the rest for each clip.
    if (_nextToPrepare == _toPrepare.size()) {
        _toPrepare.clear();
        _nextToPrepare = 0;
    }
}

void AudioSystem::Record(PlayKind kind, const AudioSource& s, std::string_view clip, float volume) {
    const bool keep = _options.output == AudioOptions::Output::Loopback;
    if (!keep && !_options.logPlays) return;
    const vec3 p = s.transform().Position();
    const std::string& name = s.gameObject().Name();
    if (_options.logPlays) {
        const auto format = [&](char* out, size_t size) {
            // The lengths are passed along because a string_view need not end in a zero.
            return std::snprintf(out, size, "Audio %s %.*s on '%.*s' volume %.2f at (%.2f, %.2f, %.2f)",
                                 PlayKindName(kind), int(clip.size()), clip.data(), int(name.size()), name.data(),
                                 volume, p.x, p.y, p.z);
        };
        // Into a buffer on the stack; only a line longer than that takes a string.
        char line[512];
        // n is the full length without the final zero: 511 still fits the 512 bytes, 512 does not.
        const int n = format(line, sizeof line);
        if (n >= 0 && size_t(n) < sizeof line) {
            _engine.log().Info(std::string_view(line, size_t(n)));
        } else if (n >= 0) {
            std::string longer(size_t(n), '\0');
            // The extra one is the string's own terminator, where snprintf writes its zero.
            format(longer.data(), longer.size() + 1);
            _engine.log().Info(longer);
        }
    }
    if (!keep) return;
    const Time& t = _engine.time();
    // Keep gives the record views that outlast the object's name and the caller's path.
    _playLog.Add({kind, t.RealTime(), t.GameTime(), t.FrameCount(), _renderedFrames, &s.gameObject(), Keep(name),
                  Keep(clip), volume, p});
}

// ---- Frame step 8

void AudioSystem::OnPause(bool paused) {
    _mixPaused = paused;
    if (_device) _device->SetPaused(paused);
}

void AudioSystem::SetMasterVolume(float volume) { _masterVolume = std::clamp(volume, 0.0f, 1.0f); }

// The order matters: the listener's pose is taken before the voices are placed against it, and
// rendering comes last so that the new samples use both.
void AudioSystem::Present() {
    if (!_device) return;
    PrepareNext();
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
    // Worked out from the total time and not frame by frame, so rounding errors do not add up. At
    // 48000 Hz and 0.05 s the target is 2400, rendered from zero as 1024 + 1024 + 352.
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
    // The samples kept so far go first; without keepRender there are none, and the file starts at
    // this moment. RenderDue appends the rest.
    _wav.Write(_render.data(), int64_t(_render.size()) / _device->Channels());
    return {};
}

}  // namespace ovelka

// AudioSystem.h: the audio service. Owns the OpenAL device, the clip cache and the voices that sources play on;
// places every voice and the listener in frame step 8, and on the loopback device renders that frame's real time.
//
// With every voice busy, a new play takes the voice of the least heard sound that neither loops nor is paused
// (GiveWay), or goes unheard.
//
// A missing output device is logged once and replaced by a silent loopback device, so sources still play, end
// and report isPlaying as they would with sound. A device lost while running is logged once; its voices stop.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "AudioDevice.h"
#include "ClipCache.h"
#include "PlayLog.h"
#include "WavWriter.h"
#include "platform/core/System.h"

namespace ovelka {

class AudioListener;
class AudioSource;
class Engine;

struct AudioOptions {
    enum class Output { Device, Loopback };
    Output output = Output::Loopback;
    std::string deviceName;    // Device: the output device to open; "" for the system's default
    int sampleRate = 48000;    // [Units: Hz] Loopback, and the silent stand-in for a missing device
    int channels = 2;          // Loopback: 2 (stereo) or 4 (quad)
    bool keepRender = false;   // Loopback: keep every rendered sample in memory
    bool logPlays = false;     // an info line for every play
};

class AudioSystem : public System {
public:
    static constexpr int MaxVoices = 64;          // playing clips and one-shots at once, all sources together
    static constexpr float MaxVolumeScale = 2;    // a one-shot may be up to twice the source's volume

    AudioSystem(Engine& engine, AudioOptions options);
    ~AudioSystem() override;

    void Present() override;
    // Every clip (.ogg, .wav) of a scene file just read is decoded (and given voices) in the frames after the load,
    // one a frame, so that neither the load nor a play later has to: a clip played before its turn is decoded then.
    void PrepareAssets(std::span<const std::string> paths) override;
    // Clips of the scenes read that are still to be prepared.
    size_t ClipsToPrepare() const { return _toPrepare.size() - _nextToPrepare; }
    // The engine's pause stops the mix: the sound card's is paused, the loopback device renders nothing while real
    // time stands still. Every source stays where it was and goes on from there.
    void OnPause(bool paused) override;
    bool MixPaused() const { return _mixPaused; }

    // The player's master volume, the listener's gain. [Limit: 0..1]
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }

    ClipCache& Clips() { return _clips; }
    // True when no device was found: everything plays as usual, and nothing is heard or kept.
    bool Silent() const { return _silent; }
    // "loopback" or the sound card's name; "" when not even the loopback device opened.
    std::string DeviceName() const { return _device ? _device->Name() : std::string(); }
    int SampleRate() const { return _device ? _device->SampleRate() : _options.sampleRate; }
    int Channels() const { return _device ? _device->Channels() : 2; }

    // What has sounded, oldest first (not kept on a sound card). A long run keeps the newest kMaxPlayLog records.
    static constexpr size_t kMaxPlayLog = 4096;
    const ovelka::PlayLog& PlayLog() const { return _playLog; }
    // Loopback with keepRender: interleaved samples rendered so far; channel c of sample frame i is at
    // [i * Channels() + c].
    std::span<const float> Render() const { return _render; }
    int64_t RenderedFrames() const { return _renderedFrames; }
    // Loopback: also writes every sample from now on (and those kept so far) to a WAV file; "" or the error.
    std::string RecordTo(const std::string& path);
    size_t BusyVoices() const;

private:
    friend class AudioSource;
    friend class AudioListener;
    struct Voice {
        unsigned source = 0;           // OpenAL source name
        unsigned buffer = 0;           // the clip's OpenAL buffer it holds, kept while free: binding one allocates
        AudioSource* owner = nullptr;  // null while free
        float volumeScale = 1;
        bool oneShot = false;
        uint64_t started = 0;          // the play's number, in order of plays
    };
    // How a play ranks against others for a voice: sounds on the listener (the player's own and the interface's)
    // above those placed in the world, then the louder at the listener, then the newer.
    struct Rank {
        bool onListener = false;
        float loudness = 0;  // the gain it reaches the listener with [Limit: 0..2]
        uint64_t started = 0;
        auto operator<=>(const Rank&) const = default;
    };

    void AddListener(AudioListener& l);
    void RemoveListener(AudioListener& l);

    void Play(AudioSource& s);
    void PlayOneShot(AudioSource& s, const std::string& clip, float volumeScale);
    void Pause(AudioSource& s);
    void UnPause(AudioSource& s);
    void Stop(AudioSource& s, bool oneShots);
    bool IsPlaying(const AudioSource& s) const;
    void Refresh(const AudioSource& s);  // after a change of volume, pitch, loop, blend or distances

    Voice* MainVoice(const AudioSource& s);
    Voice* NewVoice(const AudioClip& clip);  // holding the clip; null when there is no room
    Voice* Acquire(AudioSource& s, const AudioClip& clip, bool oneShot, float volumeScale);
    Rank RankOf(const AudioSource& s, float volumeScale, uint64_t started) const;
    // With every voice busy: the one that ended or ranks lowest of those that neither loop nor are paused, if it
    // ranks below the new play; stopped and free. Null when the new play is the one to go unheard.
    Voice* GiveWay(const AudioSource& s, float volumeScale);
    void Release(Voice& v);
    void Configure(const Voice& v) const;
    void Place(const Voice& v) const;
    bool Resume(AudioSource& s);  // resumes its paused voices; false when none was paused
    // Decodes the clip, keeps its path and gives it voices, before its first play.
    void PrepareClip(const std::string& path);
    void PrepareNext();  // the next clip of _toPrepare, at the present step
    // The same for the source's clip, and keeps its object's name.
    void Prepare(const AudioSource& s);
    // The system's own copy of a name or path, made at its first sight.
    std::string_view Keep(std::string_view text);
    void Record(PlayKind kind, const AudioSource& s, std::string_view clip, float volume);
    void UpdateListener();
    void RenderDue();

    Engine& _engine;
    AudioOptions _options;
    std::unique_ptr<AudioDevice> _device;
    ClipCache _clips;
    std::vector<Voice> _voices;  // reserved for MaxVoices: grows, never moves
    std::vector<AudioListener*> _listeners;
    // The listener's pose, which every voice is placed relative to.
    vec3 _listenerPosition{0};
    quat _listenerRotation = Identity();
    bool _hasListener = false;
    bool _silent = false;
    bool _mixPaused = false;
    float _masterVolume = 1;
    bool _lostReported = false, _noListenerReported = false, _voicesReported = false;
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_set<std::string, TextHash, std::equal_to<>> _kept;  // of Keep: the play log's names
    ovelka::PlayLog _playLog;
    std::vector<std::string> _toPrepare;  // of PrepareAssets, in order; from _nextToPrepare on still to do
    size_t _nextToPrepare = 0;
    uint64_t _queuedAtFrame = 0;
    uint64_t _plays = 0;  // plays that took a voice
    std::vector<float> _render, _scratch;
    int64_t _renderedFrames = 0;
    WavWriter _wav;
};

}  // namespace ovelka

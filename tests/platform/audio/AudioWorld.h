// AudioWorld.h: a test world with the audio service alone on the loopback device, a scratch asset folder for tone
// fixtures, and measurements of the rendered stereo samples.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/World.h"

namespace ovelka::test {

struct Level {
    double left = 0, right = 0;  // RMS per channel
    double Both() const { return (left + right) / 2; }
};

class AudioWorld : public World {
public:
    static constexpr int Rate = 48000;
    AudioWorld() : AudioWorld(Loopback()) {}
    explicit AudioWorld(AudioOptions options);
    static AudioOptions Loopback(int channels = 2) {
        AudioOptions o;
        o.channels = channels;
        o.keepRender = true;
        return o;
    }

    AudioSystem& audio() { return Service<AudioSystem>(); }
    const std::string& AssetDir() { return engine().AssetDir(); }

    // Writes a sine tone as a mono (or stereo: the same tone in both) WAV under the asset folder; returns its path.
    std::string Tone(const std::string& name, double hz, double seconds, double amplitude = 0.5, int channels = 1);
    // A listener on an object tagged "MainCamera" at the origin, facing +Z.
    GameObject& Listener();
    // An object with an AudioSource that does not play on awake.
    AudioSource& Source(const std::string& name, const std::string& clip = "", vec3 position = vec3(0),
                        float spatialBlend = 1);

    // Rendered sample frame at a time measured from the start.
    int64_t FrameAt(double seconds) const { return int64_t(seconds * Rate); }

    // RMS of one channel of the render over [from, to) seconds; the first two channels as a Level; the strength
    // of one frequency in the mix of the first two (Goertzel).
    double Rms(int channel, double from, double to);
    Level LevelOver(double from, double to) { return {Rms(0, from, to), Rms(1, from, to)}; }
    double ToneOver(double hz, double from, double to);
};

}  // namespace ovelka::test

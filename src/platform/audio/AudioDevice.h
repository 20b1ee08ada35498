// AudioDevice.h: an OpenAL device with its current context: a sound card, or the loopback device, which mixes
// into memory when asked (headless runs and tests).
#pragma once

#include <memory>
#include <string>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace ovelka {

class AudioDevice {
public:
    // The named output device ("" for the system's default); null with the reason in error when none opens.
    static std::unique_ptr<AudioDevice> OpenOutput(const std::string& name, std::string& error);
    // The loopback device at sampleRate, rendering interleaved float samples of 2 (stereo) or 4 channels (quad:
    // front left, front right, back left, back right), without HRTF or output limiter so that levels are exact.
    static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate, int channels, std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsLoopback() const { return _loopback; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    const std::string& Name() const { return _name; }
    // False once a sound card has been unplugged or has failed; the loopback device is always connected.
    bool Connected() const;
    // A sound card stops mixing while paused, every source kept where it was (ALC_SOFT_pause_device). The
    // loopback device mixes only when asked, so a pause there is its caller's.
    void SetPaused(bool paused);
    // Loopback only: mixes the next frames sample frames into out (frames * Channels() floats).
    void Render(float* out, int frames);

private:
    AudioDevice() = default;
    bool MakeContext(const int* attributes, std::string& error);
    ALCdevice_struct* _device = nullptr;
    ALCcontext_struct* _context = nullptr;
    bool _loopback = false;
    int _sampleRate = 0;
    int _channels = 2;
    std::string _name;
};

}  // namespace ovelka

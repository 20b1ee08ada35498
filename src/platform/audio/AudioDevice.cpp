/*
 * Opens an OpenAL device and makes its one context current, either on a sound card or on the
 * loopback device, whose mix Render pulls into memory. Both factories fill an object step by step
 * and hand an attribute list to MakeContext. When a step fails they return null with the reason in
 * error, and the destructor frees whatever had been opened by then. The current context belongs to
 * the whole process, so the al... calls made elsewhere need no handle from this object.
 */
#include "AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdlib>

#include "AudioSystem.h"

namespace ovelka {

namespace {
// The context holds exactly the game's voices (each one costs the mixer its buffers), stereo clips among them, and
// no effect sends: the game uses none.
constexpr int kStereoSources = 8;
// With MaxVoices at 64 this leaves 64 - 8 = 56 mono sources.
constexpr int kMonoSources = AudioSystem::MaxVoices - kStereoSources;

// Looked up once, at the first call, and kept in the static; null when the library lacks the
// function.
LPALCRENDERSAMPLESSOFT RenderSamples() {
    static auto fn = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    return fn;
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenOutput(const std::string& name, std::string& error) {
    auto d = std::unique_ptr<AudioDevice>(new AudioDevice());
    d->_device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!d->_device) {
        error = name.empty() ? "no default output device" : "no output device named '" + name + "'";
        return nullptr;
    }
    const int attributes[] = {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources,
                              ALC_MAX_AUXILIARY_SENDS, 0, 0};
    if (!d->MakeContext(attributes, error)) return nullptr;
    // The card may run at a rate of its own, so the real one is read back; _channels keeps its
    // default of 2.
    alcGetIntegerv(d->_device, ALC_FREQUENCY, 1, &d->_sampleRate);
    if (const ALCchar* s = alcGetString(d->_device, ALC_DEVICE_SPECIFIER)) d->_name = s;
    return d;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate, int channels, std::string& error) {
    if (channels != 2 && channels != 4) {
        error = "the loopback device renders 2 or 4 channels, not " + std::to_string(channels);
        return nullptr;
    }
    // The library starts its backends on its first call; with only the null one listed it probes no sound server
    // (a loopback process never plays through them). Before any other call of the process, this is what holds.
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !RenderSamples()) {
        error = "the OpenAL library has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto d = std::unique_ptr<AudioDevice>(new AudioDevice());
    d->_loopback = true;
    d->_sampleRate = sampleRate;
    d->_channels = channels;
    d->_name = "loopback";
    d->_device = open(nullptr);
    if (!d->_device) {
        error = "the loopback device does not open";
        return nullptr;
    }
    // A loopback context has no hardware to take a format from, so channels, sample type and rate
    // must all be given. ALC_FLOAT_SOFT matches the float buffer that Render fills.
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT, channels == 2 ? ALC_STEREO_SOFT : ALC_QUAD_SOFT,
                              ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                              ALC_FREQUENCY, sampleRate,
                              ALC_HRTF_SOFT, ALC_FALSE,
                              ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                              ALC_MONO_SOURCES, kMonoSources,
                              ALC_STEREO_SOURCES, kStereoSources,
                              ALC_MAX_AUXILIARY_SENDS, 0,
                              0};
    if (!d->MakeContext(attributes, error)) return nullptr;
    return d;
}

bool AudioDevice::MakeContext(const int* attributes, std::string& error) {
    _context = alcCreateContext(_device, attributes);
    // A context that was created but cannot be made current stays in _context, for the destructor
    // to destroy.
    if (!_context || !alcMakeContextCurrent(_context)) {
        error = "no OpenAL context on the device (error " + std::to_string(alcGetError(_device)) + ")";
        return false;
    }
    return true;
}

AudioDevice::~AudioDevice() {
    if (_context) {
        // A context must not be current when it is destroyed, and it has to go before its device
        // closes. If another device's context is current by now, it is left alone.
        if (alcGetCurrentContext() == _context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
    }
    if (_device) alcCloseDevice(_device);
}

bool AudioDevice::Connected() const {
    if (_loopback) return true;
    // Starts as true, so that a library that does not know ALC_CONNECTED and leaves the value
    // alone reports no loss.
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(_device, ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
}

void AudioDevice::SetPaused(bool paused) {
    if (_loopback || !alcIsExtensionPresent(_device, "ALC_SOFT_pause_device")) return;
    // Pause and resume have the same signature, so one pointer type serves both.
    const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
    if (auto fn = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(_device, name))) fn(_device);
}

void AudioDevice::Render(float* out, int frames) {
    if (_loopback && frames > 0) RenderSamples()(_device, out, frames);
}

}  // namespace ovelka

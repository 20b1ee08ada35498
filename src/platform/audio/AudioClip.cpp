#include "AudioClip.h"

#include <AL/al.h>
#include <sndfile.h>

#include <vector>

namespace ovelka {

namespace {
// Longer clips are refused: a 16-bit stereo buffer of this many frames is 240 MB.
constexpr sf_count_t kMaxFrames = sf_count_t(60) * 60 * 48000;
}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& fullPath, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(fullPath.c_str(), SFM_READ, &info);
    if (!file) {
        error = sf_strerror(nullptr);
        return nullptr;
    }
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{file};
    if (info.channels < 1 || info.channels > 2) {
        error = std::to_string(info.channels) + " channels (only mono and stereo are played)";
        return nullptr;
    }
    if (info.frames <= 0 || info.frames > kMaxFrames || info.samplerate <= 0) {
        error = info.frames <= 0 ? "no samples" : "longer than an hour";
        return nullptr;
    }
    std::vector<short> pcm(size_t(info.frames) * info.channels);
    const sf_count_t got = sf_readf_short(file, pcm.data(), info.frames);
    if (got <= 0) {
        error = std::string("cannot decode: ") + sf_strerror(file);
        return nullptr;
    }
    auto clip = std::unique_ptr<AudioClip>(new AudioClip());
    clip->_channels = info.channels;
    clip->_sampleRate = info.samplerate;
    clip->_frames = got;
    alGetError();
    alGenBuffers(1, &clip->_buffer);
    alBufferData(clip->_buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 ALsizei(got * info.channels * sizeof(short)), info.samplerate);
    if (ALenum e = alGetError(); e != AL_NO_ERROR) {
        error = std::string("OpenAL refused the buffer: ") + alGetString(e);
        return nullptr;
    }
    return clip;
}

AudioClip::~AudioClip() {
    if (_buffer) alDeleteBuffers(1, &_buffer);
}

}  // namespace ovelka

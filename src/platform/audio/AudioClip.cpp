#include "AudioClip.h"

#include <AL/al.h>
#include <sndfile.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace ovelka {

namespace {
// Longer clips are refused: a 16-bit stereo buffer of this many frames is 690 MB.
constexpr sf_count_t kMaxFrames = sf_count_t(60) * 60 * 48000;
constexpr int kMinRate = 1000, kMaxRate = 192000;  // Hz

// An Ogg file must be whole pages ending in the stream's last page: the decoder leaks what it read of a stream cut
// short inside its headers, so such a file never reaches it. "" for whole streams and for files of other formats.
std::string OggStreamError(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    char magic[4] = {};
    if (!in.read(magic, 4) || std::memcmp(magic, "OggS", 4) != 0) return {};
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(fullPath, ec);
    uint64_t at = 0;
    unsigned char header[27], lacing[255];
    bool last = false;
    while (at < size) {
        in.seekg(std::streamoff(at));
        if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
            !in.read(reinterpret_cast<char*>(lacing), header[26]))
            return "the Ogg stream is cut short at byte " + std::to_string(size);
        if (std::memcmp(header, "OggS", 4) != 0) return "the Ogg stream is damaged at byte " + std::to_string(at);
        uint64_t body = 0;
        for (int i = 0; i < header[26]; ++i) body += lacing[i];
        at += sizeof header + header[26] + body;
        if (at > size) return "the Ogg stream is cut short at byte " + std::to_string(size);
        last = header[5] & 0x04;  // end of stream
    }
    return last ? "" : "the Ogg stream is cut short: it ends without its last page";
}
}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& fullPath, std::string& error) {
    if (error = OggStreamError(fullPath); !error.empty()) return nullptr;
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
    if (info.frames <= 0 || info.frames > kMaxFrames || info.samplerate < kMinRate || info.samplerate > kMaxRate) {
        error = info.frames <= 0           ? "no samples"
                : info.frames > kMaxFrames ? "longer than an hour"
                                           : "a sample rate of " + std::to_string(info.samplerate) + " Hz (" +
                                                 std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) +
                                                 " Hz are played)";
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

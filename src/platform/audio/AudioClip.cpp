#include "AudioClip.h"

#include <AL/al.h>
#include <sndfile.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace ovelka {

namespace {
// Longer clips are refused: a 16-bit stereo buffer of this many frames is 690 MB.
constexpr sf_count_t kMaxFrames = sf_count_t(60) * 60 * 48000;
constexpr int kMinRate = 1000, kMaxRate = 192000;  // Hz

// The page checksum of an Ogg stream: CRC-32 of polynomial 0x04c11db7, most significant bit first, no inversion.
constexpr auto kOggCrcTable = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int b = 0; b < 8; ++b) c = c & 0x80000000u ? (c << 1) ^ 0x04c11db7u : c << 1;
        t[i] = c;
    }
    return t;
}();

uint32_t OggCrc(const std::vector<unsigned char>& bytes) {
    uint32_t crc = 0;
    for (const unsigned char b : bytes) crc = (crc << 8) ^ kOggCrcTable[((crc >> 24) ^ b) & 0xff];
    return crc;
}

// An Ogg file must be whole, sound pages (each matching its checksum) ending in the stream's last page: the decoder
// leaks what it read of a stream cut short or damaged inside its headers, so such a file never reaches it. "" for
// whole streams and for files of other formats.
std::string OggStreamError(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    char magic[4] = {};
    if (!in.read(magic, 4) || std::memcmp(magic, "OggS", 4) != 0) return {};
    in.seekg(0);
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(fullPath, ec);
    const std::string cut = "the Ogg stream is cut short at byte " + std::to_string(size);
    std::vector<unsigned char> page;
    uint64_t at = 0;
    bool last = false;
    auto read = [&](size_t count) {  // appends count bytes of the file to the page
        const size_t had = page.size();
        page.resize(had + count);
        return bool(in.read(reinterpret_cast<char*>(page.data() + had), std::streamsize(count)));
    };
    while (at < size) {
        page.clear();
        if (!read(27)) return cut;
        if (std::memcmp(page.data(), "OggS", 4) != 0) return "the Ogg stream is damaged at byte " + std::to_string(at);
        if (!read(page[26])) return cut;
        size_t body = 0;
        for (size_t i = 27; i < page.size(); ++i) body += page[i];
        if (!read(body)) return cut;
        const uint32_t sum = uint32_t(page[22]) | uint32_t(page[23]) << 8 | uint32_t(page[24]) << 16 |
                             uint32_t(page[25]) << 24;
        std::fill(page.begin() + 22, page.begin() + 26, 0);  // the checksum covers the page with its own field zero
        if (OggCrc(page) != sum)
            return "the Ogg stream is damaged in the page at byte " + std::to_string(at) + " (its checksum does not match)";
        last = page[5] & 0x04;  // end of stream
        at += page.size();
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
        error = sf_error(file) ? std::string("cannot decode: ") + sf_strerror(file) : "cannot decode: no sound in it";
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

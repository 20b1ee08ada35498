// AudioClip.h: a sound decoded from a file (Ogg Vorbis or WAV) into an OpenAL buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ovelka {

class AudioClip {
public:
    // Decodes the file at fullPath; null with the reason in error when it cannot be read or has more than two
    // channels. Needs a current OpenAL context.
    static std::unique_ptr<AudioClip> Load(const std::string& fullPath, std::string& error);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    int64_t Frames() const { return _frames; }
    double Duration() const { return double(_frames) / _sampleRate; }
    unsigned Buffer() const { return _buffer; }  // the OpenAL buffer name

private:
    AudioClip() = default;
    int _channels = 0;
    int _sampleRate = 0;
    int64_t _frames = 0;
    unsigned _buffer = 0;
};

}  // namespace ovelka

// WavWriter.h: streams interleaved float samples into a 16-bit PCM WAV file (clipped to full scale).
#pragma once

#include <cstdint>
#include <string>

namespace ovelka {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // "" on success, else the reason naming the path.
    std::string Open(const std::string& path, int channels, int sampleRate);
    bool IsOpen() const { return _file != nullptr; }
    void Write(const float* samples, int64_t frames);
    // Writes the header's final sizes; also done by the destructor.
    void Close();

private:
    void* _file = nullptr;  // SNDFILE
};

}  // namespace ovelka

/*
 * Wraps a libsndfile handle that is null whenever no file is open, which is the state Write and
 * Close test.
 */
#include "WavWriter.h"

#include <sndfile.h>

namespace ovelka {

std::string WavWriter::Open(const std::string& path, int channels, int sampleRate) {
    // Finishes a file still open from an earlier Open, whose handle would otherwise be lost.
    Close();
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return "cannot write the WAV file " + path + ": " + sf_strerror(nullptr);
    // Without clipping, samples beyond full scale could wrap round when converted to integers.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    _file = f;
    return {};
}

void WavWriter::Write(const float* samples, int64_t frames) {
    if (_file && frames > 0) sf_writef_float(static_cast<SNDFILE*>(_file), samples, frames);
}

void WavWriter::Close() {
    if (_file) sf_close(static_cast<SNDFILE*>(_file));
    _file = nullptr;
}

}  // namespace ovelka

/*
 * Builds the fixtures for audio tests and measures their output: tone files in a scratch folder, a
 * listener and sources in the scene, and level or single-frequency readings of the render. A test
 * writes a tone, hands the returned path to a source, steps the world and measures a time range,
 * which is cut to what has been rendered.
 */
#include "AudioWorld.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <unistd.h>
#include <vector>

#include "platform/audio/WavWriter.h"

namespace ovelka::test {

namespace {
// The process id keeps parallel runs apart and the counter keeps worlds within one run apart. Old
// content is deleted because process ids are reused.
std::string FreshDir() {
    static std::atomic<int> n{0};
    const auto dir = std::filesystem::path(testing::TempDir()) /
                     ("audio-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}
}  // namespace

AudioWorld::AudioWorld(AudioOptions options)
    : World({.assetDir = FreshDir(), .services = app::service::Audio, .audio = std::move(options)}) {}

// The length is cut to whole frames. The returned path is relative to the asset folder.
std::string AudioWorld::Tone(const std::string& name, double hz, double seconds, double amplitude, int channels) {
    const int64_t frames = int64_t(seconds * Rate);
    std::vector<float> samples(size_t(frames) * channels);
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i * channels + c)] = float(amplitude * std::sin(2 * std::numbers::pi * hz * i / Rate));
    WavWriter wav;
    const std::string path = name + ".wav";
    EXPECT_EQ(wav.Open(AssetDir() + "/" + path, channels, Rate), "");
    wav.Write(samples.data(), frames);
    return path;
}

GameObject& AudioWorld::Listener() {
    GameObject& go = scene().CreateObject("Main Camera");
    go.SetTag("MainCamera");
    go.AddComponent<AudioListener>();
    return go;
}

AudioSource& AudioWorld::Source(const std::string& name, const std::string& clip, vec3 position, float blend) {
    GameObject& go = scene().CreateObject(name);
    go.transform().SetPosition(position);
    auto* s = go.AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetSpatialBlend(blend);
    s->SetClip({clip});
    return *s;
}

// An empty range gives 0. A sine of amplitude 0.5 over whole periods gives 0.5 / sqrt(2), about
// 0.354.
double AudioWorld::Rms(int channel, double from, double to) {
    const auto render = audio().Render();
    const int channels = audio().Channels();
    const int64_t a = FrameAt(from), b = std::min<int64_t>(FrameAt(to), int64_t(render.size()) / channels);
    if (b <= a) return 0;
    double sum = 0;
    for (int64_t i = a; i < b; ++i) {
        const double x = render[size_t(i * channels + channel)];
        sum += x * x;
    }
    return std::sqrt(sum / double(b - a));
}

// Needs a render of at least two channels, since it averages the first two: a 0.5 tone in both
// reads 0.5, in one alone 0.25.
double AudioWorld::ToneOver(double hz, double from, double to) {
    const auto render = audio().Render();
    const int channels = audio().Channels();
    const int64_t a = FrameAt(from), b = std::min<int64_t>(FrameAt(to), int64_t(render.size()) / channels);
    if (b <= a) return 0;
    // Goertzel: the amplitude of one frequency in the mono mix.
    const double w = 2 * std::numbers::pi * hz / Rate, coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (int64_t i = a; i < b; ++i) {
        const double x = 0.5 * (render[size_t(i * channels)] + render[size_t(i * channels + 1)]);
        const double s0 = x + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // Rounding can push a power near zero below it, and sqrt would then give NaN.
    return 2 * std::sqrt(std::max(power, 0.0)) / double(b - a);
}

}  // namespace ovelka::test

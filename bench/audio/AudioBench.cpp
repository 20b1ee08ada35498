// The per-frame cost of placing 64 playing sources and the listener: through the audio system's frame step
// (world positions from transforms, relative to the listener, converted to OpenAL's space) against bare OpenAL
// calls with the positions at hand. Prints the ratio.
#include <AL/al.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "RatioReporter.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/Engine.h"
#include "support/WorldCore.h"

using namespace ovelka;

namespace {
constexpr int kSources = 64;

// The tone is written before the world is made, so that it is in the asset folder the world is given.
std::string ToneDir() {
    const std::string dir = (std::filesystem::temp_directory_path() / "ovelka-audio-bench").string();
    std::filesystem::create_directories(dir);
    std::vector<float> tone(4800);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(float(i) * 0.0576f);
    WavWriter wav;
    if (!wav.Open(dir + "/tone.wav", 1, 48000).empty()) std::abort();
    wav.Write(tone.data(), int64_t(tone.size()));
    wav.Close();
    return dir;
}

struct World : test::WorldCore {
    AudioSystem* audio = &Service<AudioSystem>();
    std::vector<AudioSource*> sources;

    World() : WorldCore({.assetDir = ToneDir(), .services = app::service::Audio, .audio = AudioOptions{}}) {
        GameObject& camera = scene().CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition(vec3(1, 1.6f, 2));
        camera.transform().SetEulerAngles(vec3(10, 30, 0));
        camera.AddComponent<AudioListener>();
        for (int i = 0; i < kSources; ++i) {
            GameObject& go = scene().CreateObject("Source");
            go.transform().SetPosition(vec3(float(i % 8) * 2, 1, float(i / 8) * 2));
            auto* s = go.AddComponent<AudioSource>();
            s->SetPlayOnAwake(false);
            s->SetSpatialBlend(1);
            s->SetLoop(true);
            s->SetClip({"tone.wav"});
            s->Play();
            sources.push_back(s);
        }
    }
};

World& TheWorld() {
    static World w;
    return w;
}

void BM_OurLayer(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) w.audio->Present();  // the clock stands still: nothing is rendered, only placed
    state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_OurLayer);

void BM_BareOpenAL(benchmark::State& state) {
    World& w = TheWorld();
    for (AudioSource* s : w.sources) s->Pause();  // their voices stay as they are; ours go silent
    std::vector<ALuint> sources(kSources);
    alGenSources(kSources, sources.data());
    ALuint buffer = w.audio->Clips().Get("tone.wav")->Buffer();
    std::vector<vec3> positions;
    for (int i = 0; i < kSources; ++i) {
        alSourcei(sources[size_t(i)], AL_BUFFER, ALint(buffer));
        alSourcei(sources[size_t(i)], AL_LOOPING, AL_TRUE);
        alSourcePlay(sources[size_t(i)]);
        positions.push_back(vec3(float(i % 8) * 2, 1, -float(i / 8) * 2));
    }
    const float orientation[6] = {0.5f, -0.17f, -0.85f, 0, 1, 0};
    for (auto _ : state) {
        alListener3f(AL_POSITION, 1, 1.6f, -2);
        alListenerfv(AL_ORIENTATION, orientation);
        for (int i = 0; i < kSources; ++i)
            alSource3f(sources[size_t(i)], AL_POSITION, positions[size_t(i)].x, positions[size_t(i)].y,
                       positions[size_t(i)].z);
    }
    alDeleteSources(kSources, sources.data());
    for (AudioSource* s : w.sources) s->UnPause();
    state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_BareOpenAL);

}  // namespace

int main(int argc, char** argv) {
    return ovelka::bench::RunWithRatios(argc, argv,
                                        {{"64 sources placed per frame: our layer / bare OpenAL",
                                          {"BM_OurLayer", BM_OurLayer},
                                          {"BM_BareOpenAL", BM_BareOpenAL}}});
}

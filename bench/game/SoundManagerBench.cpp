// The cost of one SoundManager.PlaySound through the shipped catalogue on the loopback device, and the heap
// allocations it makes: the manager's own share is one map lookup; the rest is the audio system's one-shot.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "RatioReporter.h"
#include "support/AllocationCounter.h"
#include "game/SoundManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "support/WorldCore.h"

using namespace ovelka;

namespace {

struct World : test::WorldCore {
    AudioSource* source = nullptr;

    World() : WorldCore({.services = app::service::Audio, .audio = AudioOptions{}}) {
        if (!Load(R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
                     {"name": "Sounds", "components": [{"type": "AudioSource", "playOnAwake": false, "spatialBlend": 1},
                         {"type": "SoundManager", "soundEffectData": "audio/SoundEffectsData.json"}]})",
                  "bench.json"))
            std::abort();
        source = SoundManager::Instance()->GetComponent<AudioSource>();
        for (int i = 0; i < 21; ++i) SoundManager::PlaySound(SoundEffectType(i));  // decodes every clip once
        source->Stop();
    }
};

World& TheWorld() {
    static World w;
    return w;
}

// Plays the 21 effects in turn, stopping the source after each round so that voices stay free.
template <class Play>
void PlayEffects(benchmark::State& state, Play play) {
    World& w = TheWorld();
    int type = 0;
    const long before = test::Allocations();
    for (auto _ : state) {
        play(w, SoundEffectType(type));
        type = (type + 1) % 21;
        if (type == 0) w.source->Stop();
    }
    w.source->Stop();
    state.counters["allocs/play"] =
        benchmark::Counter(double(test::Allocations() - before) / double(state.iterations()));
}

void BM_PlaySound(benchmark::State& state) {
    PlayEffects(state, [](World&, SoundEffectType type) { SoundManager::PlaySound(type); });
}
BENCHMARK(BM_PlaySound);

// The same one-shots straight on the source, with the clip and volume at hand: what the manager adds is the rest.
void BM_PlayOneShotDirect(benchmark::State& state) {
    const auto data = *SoundEffectsData::Load(test::SourceAssetDir(), "audio/SoundEffectsData.json");
    std::vector<SoundEffectsData::SoundEffect> effects(21);
    for (const auto& e : data->SoundEffects) effects[size_t(e.SoundEffectType)] = e;
    PlayEffects(state, [&](World& w, SoundEffectType type) {
        const auto& e = effects[size_t(type)];
        w.source->PlayOneShot(e.Clip, e.Volume);
    });
}
BENCHMARK(BM_PlayOneShotDirect);

}  // namespace

// No side-by-side ratios: the table, and a failing exit status when a benchmark failed.
int main(int argc, char** argv) { return ovelka::bench::RunWithRatios(argc, argv, {}); }

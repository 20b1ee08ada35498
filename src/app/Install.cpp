#include "Install.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"

namespace ovelka::app {

void RegisterAllTypes() {
    // Each module registers its own types here, engine modules first, then the game's.
    RegisterAudioTypes();
}

void InstallServices(Engine& engine, const Options& options) {
    // Each service is added here, in frame order: input, physics, tweens, navigation, animation, audio, rendering.
    AudioOptions audio;
    audio.output = options.headless ? AudioOptions::Output::Loopback : AudioOptions::Output::Device;
    audio.logPlays = options.headless;
    engine.AddSystem(std::make_unique<AudioSystem>(engine, audio));
}

}  // namespace ovelka::app

/*
 * Plays shared one-shot effects through a single audio source on behalf of callers that hold no
 * reference. Awake registers the live manager, finds its source and turns the catalogue into a
 * lookup by type; the static calls then work on that registered manager. As there is one source,
 * its place is shared state, so a caller that wants a sound from a certain spot calls
 * ChangePosition before PlaySound.
 */
#include "SoundManager.h"

#include <string>

#include "platform/core/Engine.h"

namespace ovelka {

void SoundManager::Reflect(TypeBuilder<SoundManager>& t) {
    t.Field("soundEffectData", &SoundManager::soundEffectData)
        .Method("PlaySound", &SoundManager::PlaySound)
        .Method("ChangePosition", &SoundManager::ChangePosition)
        .State("isInstance", [](const SoundManager& m) { return Instance() == &m; });
}

void SoundManager::Awake() {
    // The early return keeps a second manager from registering itself or building a lookup, so the
    // first one goes on serving.
    if (_instance) {
        gameObject().scene().Destroy(&gameObject());
        return;
    }
    _instance = this;
    // Every effect plays through this one source; an object without one gets it.
    audioSource = GetComponent<AudioSource>();
    if (!audioSource) audioSource = gameObject().AddComponent<AudioSource>();
    soundEffectCache.clear();
    // The manager is already registered here, so without a catalogue it still answers calls, but
    // each PlaySound finds an empty lookup and ends in the warning.
    if (!soundEffectData) {
        engine().log().Error("SoundManager on '" + gameObject().Name() + "' has no soundEffectData catalogue");
        return;
    }
    // A later entry overwrites an earlier one of its type: DoorOpen listed at 0.8 and then at 0.5
    // plays at 0.5.
    for (const SoundEffectsData::SoundEffect& effect : soundEffectData->SoundEffects)
        soundEffectCache.insert_or_assign(effect.SoundEffectType, effect);
}

void SoundManager::PlaySound(SoundEffectType soundEffectType) {
    SoundManager* instance = Instance();
    if (instance) {
        if (auto it = instance->soundEffectCache.find(soundEffectType); it != instance->soundEffectCache.end()) {
            // A known effect with no source left is skipped without the warning, which is kept for
            // effects that were not found.
            if (instance->audioSource) instance->audioSource->PlayOneShot(it->second.Clip, it->second.Volume);
            return;
        }
    }
    // Without a manager there is no object to reach the engine through, so the current log is
    // used, and that may be null.
    Log* log = instance ? &instance->engine().log() : Engine::CurrentLog();
    if (!log) return;
    const std::string_view name = EnumName(soundEffectType);
    // A value that has no enum name is reported by its number.
    log->Warning("Sound effect not found: " +
                 (name.empty() ? std::to_string(int32_t(soundEffectType)) : std::string(name)));
}

void SoundManager::ChangePosition(vec3 pos) {
    if (SoundManager* instance = Instance()) instance->transform().SetPosition(pos);
}

}  // namespace ovelka

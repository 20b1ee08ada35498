// SoundManager.h: plays the shared sound effects once each through the one audio source of its object, looked up by
// type in the catalogue. Its operations are class-wide, so callers need no reference to it:
//
//   SoundManager::ChangePosition(transform().Position());
//   SoundManager::PlaySound(SoundEffectType::DoorOpen);
#pragma once

#include <memory>
#include <unordered_map>

#include "SoundEffectsData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

// Plays through the AudioSource of its object, added with it when the object has none. The first manager created while no live one exists serves; a later one
// destroys its own object. It is not kept across scene loads: the next scene's manager takes over.
class SoundManager : public Behaviour {
public:
    static void Reflect(TypeBuilder<SoundManager>& t);

    // The live manager, or null.
    static SoundManager* Instance() { return _instance.Get(); }
    // Plays the effect once through the live manager, mixed with whatever sounds already. Without a live manager,
    // or when its catalogue lacks the effect, logs the warning "Sound effect not found: <name>" instead.
    static void PlaySound(SoundEffectType soundEffectType);
    // Moves the live manager's object to world position pos: what it plays from now on, and what still sounds,
    // comes from there. Without a live manager it does nothing (the PlaySound that follows warns).
    static void ChangePosition(vec3 pos);

    void Awake() override;

private:
    static inline Ref<SoundManager> _instance;
    std::shared_ptr<const SoundEffectsData> soundEffectData;  // the catalogue; required
    Ref<AudioSource> audioSource;                             // on the own object, taken (or added) on creation
    std::unordered_map<SoundEffectType, SoundEffectsData::SoundEffect> soundEffectCache;  // built on creation
};

}  // namespace ovelka

/*
 * Registers with the AudioSystem while enabled; _system is set just for that time, so the
 * destructor unregisters only if OnDisable has not.
 */
#include "AudioListener.h"

#include "AudioSystem.h"
#include "platform/core/Engine.h"

namespace ovelka {

void AudioListener::OnEnable() {
    _system = engine().Get<AudioSystem>();
    if (_system) _system->AddListener(*this);
}

void AudioListener::OnDisable() {
    if (_system) _system->RemoveListener(*this);
    _system = nullptr;
}

AudioListener::~AudioListener() {
    if (_system) _system->RemoveListener(*this);
}

}  // namespace ovelka

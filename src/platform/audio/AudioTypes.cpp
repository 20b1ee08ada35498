/*
 * Binds each audio component type to the string name it is registered under.
 */
#include "AudioTypes.h"

#include "AudioListener.h"
#include "AudioSource.h"

namespace ovelka {

void RegisterAudioTypes() {
    TypeRegistry::Get().Register<AudioSource>("AudioSource");
    TypeRegistry::Get().Register<AudioListener>("AudioListener");
}

}  // namespace ovelka

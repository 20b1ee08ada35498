// AudioTypes.h: registers the audio components for scene files.
#pragma once

namespace ovelka {

void RegisterAudioTypes();

}  // namespace ovelka

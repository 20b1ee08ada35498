// SoundWorld.h: the audio tests' loopback world with the game's types registered, a listener at the origin facing
// +Z, and helpers that write catalogue and scene files into its scratch asset folder.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioWorld.h"

namespace ovelka::test {

class SoundWorld : public AudioWorld {
public:
    SoundWorld();

    // Writes text to path under the asset folder; returns path.
    std::string Write(const std::string& path, const std::string& text);
    // Reads a scene from JSON text and wakes its objects; "" or the load's error.
    std::string LoadScene(const std::string& text, const std::string& label = "test.json");
    // The warnings logged so far.
    std::vector<std::string> Warnings();
};

}  // namespace ovelka::test

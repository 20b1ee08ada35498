/*
 * Builds scenes and catalogues from text for the audio tests: Write puts files into the asset
 * folder, and LoadScene resolves against that same folder, so files must be written first.
 */
#include "SoundWorld.h"

#include <fstream>

#include "platform/core/SceneFile.h"

namespace ovelka::test {

SoundWorld::SoundWorld() { Listener(); }

std::string SoundWorld::Write(const std::string& path, const std::string& text) {
    std::ofstream(AssetDir() + "/" + path) << text;
    return path;
}

std::string SoundWorld::LoadScene(const std::string& text, const std::string& label) {
    Scene& scene = engine().scene();
    std::string error = scenefile::ReadText(scene, text, label, AssetDir()).Error();
    // Objects are committed only after an error-free read, so a failed load wakes nothing.
    if (error.empty()) scene.CommitBatch();
    return error;
}

std::vector<std::string> SoundWorld::Warnings() {
    std::vector<std::string> out;
    for (const LogLine& l : log().Lines())
        if (l.level == LogLevel::Warning) out.push_back(l.text);
    return out;
}

}  // namespace ovelka::test

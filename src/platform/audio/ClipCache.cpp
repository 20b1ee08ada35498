/*
 * Looks a clip up by its asset path and loads it from the asset folder on a miss.
 */
#include "ClipCache.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace ovelka {

const AudioClip* ClipCache::Get(const std::string& path) {
    if (auto it = _clips.find(path); it != _clips.end()) return it->second.get();
    std::string error;
    auto clip = AudioClip::Load(_assetDir + "/" + path, error);
    if (!clip) _log.Error("Audio clip '" + path + "' cannot be loaded: " + error);
    // A failed load is stored as null too, so the next call finds the entry and neither reads the
    // file nor logs again.
    return _clips.emplace(path, std::move(clip)).first->second.get();
}

size_t ClipCache::Loaded() const {
    return std::count_if(_clips.begin(), _clips.end(), [](const auto& c) { return c.second != nullptr; });
}

}  // namespace ovelka

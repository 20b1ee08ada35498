// ClipCache.h: every clip is decoded once, on first use, and shared by asset path.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "AudioClip.h"

namespace ovelka {

class Log;

class ClipCache {
public:
    ClipCache(std::string assetDir, Log& log) : _assetDir(std::move(assetDir)), _log(log) {}

    // The clip at path (relative to the asset folder), decoded on the first call. A clip that cannot be loaded
    // logs one error naming the path and the reason, and is null on this and every later call.
    const AudioClip* Get(const std::string& path);
    size_t Loaded() const;  // clips decoded so far

private:
    std::string _assetDir;
    Log& _log;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> _clips;  // null for a clip that failed
};

}  // namespace ovelka

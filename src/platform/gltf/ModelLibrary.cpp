/*
 * Keeps the first result for each path, failures included, so no path is read twice.
 */
#include "ModelLibrary.h"

#include "GltfReader.h"
#include "platform/core/Engine.h"

namespace ovelka::gltf {

LoadResult ModelLibrary::Find(const std::string& path) {
    if (auto it = _models.find(path); it != _models.end()) return it->second;
    return _models[path] = LoadGlb(_engine.AssetPath(path), path);
}

std::shared_ptr<const ModelData> ModelLibrary::Load(const std::string& path) {
    // Taken before Find, which adds the path even when reading fails.
    const bool known = _models.contains(path);
    LoadResult r = Find(path);
    if (!r.model && !known) _engine.log().Error(r.error);
    return r.model;
}

}  // namespace ovelka::gltf

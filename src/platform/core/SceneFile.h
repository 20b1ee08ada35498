// SceneFile.h: builds scene objects from a JSON scene file (docs/scene-format.md).
#pragma once

#include <string>

#include "Result.h"

namespace ovelka {

class Scene;

namespace scenefile {

// Reads the file (through the JSON reader's guards, JsonFile.h) and makes its objects inside an open batch of scene
// (Scene::BeginBatch), resolving every reference. On success leaves the batch open: the caller commits it (waking the
// objects) when it is ready. On failure returns one error naming the file, the object and the field, and nothing of
// the file remains.
Status Read(Scene& scene, const std::string& path, const std::string& assetDir);
// The same for text already in memory; label names it in errors.
Status ReadText(Scene& scene, const std::string& text, const std::string& label, const std::string& assetDir);

// An error when path is not a relative path to a file under assetDir, else "".
std::string AssetPathError(const std::string& assetDir, const std::string& path);
// The same without looking at the disk: an error when path is absolute or leaves the asset folder, else "".
std::string AssetPathOutsideError(const std::string& path);

}  // namespace scenefile
}  // namespace ovelka

// SceneFile.h: builds scene objects from a JSON scene file (docs/scene-format.md).
#pragma once

#include <string>

namespace ovelka {

class Scene;

namespace scenefile {

inline constexpr int MaxNesting = 128;          // deeper JSON is refused before it is parsed
inline constexpr size_t MaxBytes = 64u << 20;   // larger files are refused unread

// Reads the file and makes its objects inside an open batch of scene (Scene::BeginBatch), resolving every reference.
// On success returns "" and leaves the batch open: the caller commits it (waking the objects) when it is ready.
// On failure returns one error naming the file, the object and the field, and nothing of the file remains.
std::string Read(Scene& scene, const std::string& path, const std::string& assetDir);
// The same for text already in memory; label names it in errors.
std::string ReadText(Scene& scene, const std::string& text, const std::string& label, const std::string& assetDir);

// An error when path is not a relative path to a file under assetDir, else "".
std::string AssetPathError(const std::string& assetDir, const std::string& path);

// An error when the JSON text nests deeper than MaxNesting (outside strings), else "".
std::string CheckNesting(const std::string& text);

}  // namespace scenefile
}  // namespace ovelka

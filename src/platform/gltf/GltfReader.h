// GltfReader.h: reads a glTF 2.0 binary file (.glb) into a checked ModelData.
//
// Everything a model needs travels inside the one file: buffers and images that point at other files or addresses
// are refused, as are sparse accessors. A file that breaks a rule (a missing texture, an index past its vertices,
// an accessor past its buffer, a skin with more than MaxJoints joints) is refused with one error that names the
// file and the element ("models/Ghost.glb: mesh 'Body' primitive 0: index 812 is past the 640 vertices").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ModelData.h"

namespace ovelka::gltf {

inline constexpr size_t MaxFileBytes = 64u << 20;

// label names the asset in errors.
[[nodiscard]] LoadResult ReadGlb(const uint8_t* bytes, size_t size, const std::string& label);
[[nodiscard]] LoadResult LoadGlb(const std::string& path, const std::string& label);

}  // namespace ovelka::gltf

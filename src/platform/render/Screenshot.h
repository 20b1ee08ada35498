// Screenshot.h: reading a finished frame back and writing it as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RenderSurface.h"

namespace ovelka::render {

// RGBA pixels of the target, rows top to bottom (as an image file has them).
std::vector<uint8_t> ReadPixels(const RenderTarget& target);
// Writes rgba (width * height texels, rows top to bottom) to path; "" or an error naming the file.
std::string WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace ovelka::render

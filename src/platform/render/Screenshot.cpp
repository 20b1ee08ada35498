/*
 * Reads a framebuffer back as tightly packed RGBA bytes and encodes such bytes as a PNG. The
 * reader turns the rows over, so its result can go straight to the writer, which reports failure
 * as text and success as an empty string.
 */
#include "Screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ovelka::render {

std::vector<uint8_t> ReadPixels(const RenderTarget& target) {
    const size_t row = size_t(target.width) * 4;
    std::vector<uint8_t> pixels(row * size_t(target.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    // Only for the default framebuffer: GL_BACK is not a valid read buffer for a framebuffer
    // object.
    if (target.framebuffer == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom to top.
    std::vector<uint8_t> swap(row);
    // Swaps from both ends inward: with height 5, rows 0 and 4, then 1 and 3; row 2 stays.
    for (int y = 0; y < target.height / 2; ++y) {
        uint8_t* a = &pixels[size_t(y) * row];
        uint8_t* b = &pixels[size_t(target.height - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return pixels;
}

std::string WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return path + ": no image to write (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !std::filesystem::is_directory(parent))
        return path + ": cannot write the PNG: the folder " + parent.string() + " does not exist";
    // Cleared so that an error left by an earlier call is not reported as this one's.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return path + ": cannot write the PNG" + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return {};
}

}  // namespace ovelka::render

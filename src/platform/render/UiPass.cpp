/*
 * Streams a draw list's vertices and indices into two buffers and turns each command that passes
 * its checks into one scissored draw call. Init must succeed before Draw, since it builds the
 * program, the vertex array and the white fallback texture. Draw advances the frame counter,
 * TextureFor stamps the textures it hands out with it, and the sweep at the end of Draw deletes
 * those without the current stamp. The GL context must be current for all of it, including the
 * destructor.
 */
#include "UiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ovelka::render {

namespace {
// The new texture stays bound on the active unit, so callers bind what they need afterwards.
GLuint Upload(int width, int height, const void* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Reads rows as tightly packed, whatever alignment an earlier upload left set.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minification filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}
}  // namespace

UiPass::~UiPass() {
    for (auto& c : _textures) glDeleteTextures(1, &c.texture);
    // GL ignores the name 0, so a pass that was never initialised can be destroyed too.
    glDeleteTextures(1, &_white);
    glDeleteVertexArrays(1, &_vao);
}

std::string UiPass::Init(GlslDialect dialect) {
    if (std::string error = GlProgram::Build(shaders::Ui, dialect, _program); !error.empty()) return error;
    _uScreenSize = _program.Uniform("uScreenSize");
    _uTexture = _program.Uniform("uTexture");
    const uint8_t white[4] = {255, 255, 255, 255};
    _white = Upload(1, 1, white);
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    // The vertex array records these buffer names. Later uploads may reallocate storage but keep
    // the names, so this setup is done once.
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Id());
    using V = ui::DrawVertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offsetof(V, color)));
    glBindVertexArray(0);
    return {};
}

GLuint UiPass::TextureFor(const ui::Image* image) {
    // Needs four bytes per pixel: a 64 by 32 image must hold 8192. The white texture is outside
    // the cache, so the sweep never deletes it.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < size_t(image->width) * size_t(image->height) * 4)
        return _white;
    for (auto& c : _textures)
        if (c.image == image) {
            // Pixels edited without a new version or size keep the old texture.
            if (c.version != image->version || c.width != image->width || c.height != image->height) {
                glDeleteTextures(1, &c.texture);
                c.texture = Upload(image->width, image->height, image->rgba.data());
                c.version = image->version;
                c.width = image->width;
                c.height = image->height;
            }
            c.lastFrame = _frame;
            return c.texture;
        }
    _textures.push_back({image, image->version, image->width, image->height,
                         Upload(image->width, image->height, image->rgba.data()), _frame});
    return _textures.back().texture;
}

void UiPass::Draw(const ui::DrawList& list, const RenderTarget& target, RenderStats& stats) {
    // Counts even when nothing is drawn, so that an empty list lets the sweep clear the whole
    // cache.
    ++_frame;
    if (!list.commands.empty() && !list.vertices.empty() && list.screenWidth > 0 && list.screenHeight > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, target.width, target.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
        // colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_SCISSOR_TEST);
        glUseProgram(_program.Id());
        glUniform2f(_uScreenSize, float(list.screenWidth), float(list.screenHeight));
        glUniform1i(_uTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        // Bound before the uploads because the element buffer binding belongs to whichever vertex
        // array is bound.
        glBindVertexArray(_vao);
        _vertices.Upload(GL_ARRAY_BUFFER, list.vertices.data(), list.vertices.size() * sizeof(ui::DrawVertex));
        _indices.Upload(GL_ELEMENT_ARRAY_BUFFER, list.indices.data(), list.indices.size() * sizeof(uint32_t));
        const float sx = float(target.width) / float(list.screenWidth);
        const float sy = float(target.height) / float(list.screenHeight);
        for (const ui::DrawCommand& cmd : list.commands) {
            // The sum is taken in 64 bits so that it cannot wrap past the bounds check.
            if (cmd.indexCount == 0 || uint64_t(cmd.firstIndex) + cmd.indexCount > list.indices.size()) continue;
            // The clip rectangle in target pixels, origin bottom left.
            const float x0 = std::max(cmd.clip.x, 0.0f) * sx, x1 = std::min(cmd.clip.x + cmd.clip.z, 1e8f) * sx;
            const float y0 = std::max(cmd.clip.y, 0.0f) * sy, y1 = std::min(cmd.clip.y + cmd.clip.w, 1e8f) * sy;
            // Rounds outwards so that partly covered pixels stay: edges 1.5 and 5.2 become 1 and
            // 6.
            const int left = int(std::floor(x0)), right = int(std::min(std::ceil(x1), float(target.width)));
            const int top = int(std::floor(y0)), bottom = int(std::min(std::ceil(y1), float(target.height)));
            if (right <= left || bottom <= top) continue;
            // GL counts rows from the bottom: in a target 1080 high, top 100 and bottom 300 give y
            // 780 and height 200.
            glScissor(left, target.height - bottom, right - left, bottom - top);
            glBindTexture(GL_TEXTURE_2D, TextureFor(cmd.texture));
            glDrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(size_t(cmd.firstIndex) * sizeof(uint32_t)));
            ++stats.drawCalls;
            stats.triangles += cmd.indexCount / 3;
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
    }
    // Images the list no longer draws: their memory may already belong to something else.
    std::erase_if(_textures, [&](const Cached& c) {
        // The cache is keyed by address, so a new image at an old address with equal version and
        // size would otherwise get the old pixels.
        if (c.lastFrame == _frame) return false;
        glDeleteTextures(1, &c.texture);
        return true;
    });
}

}  // namespace ovelka::render

// UiPass.h: draws the UI's draw list over the frame. Textures are uploaded when an image is new or its version
// changed, and dropped when a frame no longer uses them.
#pragma once

#include <vector>

#include "GlProgram.h"
#include "RenderSurface.h"
#include "StreamBuffer.h"
#include "platform/ui/DrawList.h"

namespace ovelka::render {

class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    std::string Init(GlslDialect dialect);
    void Draw(const ui::DrawList& list, const RenderTarget& target, RenderStats& stats);
    size_t CachedTextures() const { return _textures.size(); }

private:
    struct Cached {
        const ui::Image* image;
        uint64_t version;
        int width, height;
        GLuint texture;
        uint64_t lastFrame;
    };
    GLuint TextureFor(const ui::Image* image);

    GlProgram _program;
    GLint _uScreenSize = -1, _uTexture = -1;
    GLuint _vao = 0, _white = 0;
    StreamBuffer _vertices, _indices;
    std::vector<Cached> _textures;
    uint64_t _frame = 0;
};

}  // namespace ovelka::render

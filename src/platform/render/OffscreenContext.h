// OffscreenContext.h: an OpenGL context without a window (EGL on a surfaceless display, Mesa's software renderer
// where there is no GPU), and a framebuffer to draw frames into. For tests, benchmarks and tools.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "RenderSurface.h"

namespace ovelka::render {

class OffscreenContext {
public:
    enum class Api { Gl33, Es30 };
    // Null, with the reason in error, when no such context can be made here.
    static std::unique_ptr<OffscreenContext> Create(Api api, std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    std::string RendererName() const;

private:
    OffscreenContext() = default;
    void* _display = nullptr;
    void* _context = nullptr;
};

// A colour framebuffer of a fixed size.
class OffscreenTarget : public RenderSurface {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget() override;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    RenderTarget Target() override { return {_fbo, _width, _height}; }

private:
    GLuint _fbo = 0, _color = 0;
    int _width, _height;
};

}  // namespace ovelka::render

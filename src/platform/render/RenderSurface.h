// RenderSurface.h: where a frame ends up: the window's framebuffer, or an offscreen one.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

namespace ovelka::render {

struct RenderTarget {
    GLuint framebuffer = 0;  // 0: the window's
    int width = 0, height = 0;
};

class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    // Asked at every frame: the target to draw into now (its size follows the window's).
    virtual RenderTarget Target() = 0;
};

// What a frame cost.
struct RenderStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int meshes = 0;          // drawn in the 3D view, after culling
    int shadowCasters = 0;   // drawn into the shadow map
    int lights = 0;
    int sceneWidth = 0, sceneHeight = 0, samples = 0, shadowMapSize = 0;
};

struct RenderConfig;

// Drawn after everything else, each frame (the developer overlay), with what the frame has cost so far.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void Draw(const RenderTarget& target, const RenderStats& stats, const RenderConfig& config) = 0;
};

}  // namespace ovelka::render

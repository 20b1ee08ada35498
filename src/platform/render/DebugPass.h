// DebugPass.h: draws the engine's debug lines and triangles (colliders, navigation mesh) into the 3D view.
#pragma once

#include <vector>

#include "GlProgram.h"
#include "RenderSurface.h"
#include "StreamBuffer.h"
#include "platform/core/DebugDraw.h"

namespace ovelka::render {

class DebugPass {
public:
    DebugPass() = default;
    ~DebugPass();
    DebugPass(const DebugPass&) = delete;
    DebugPass& operator=(const DebugPass&) = delete;

    std::string Init(GlslDialect dialect);
    // Into the bound framebuffer, depth-tested: triangles see-through, lines on top of them.
    void Draw(const DebugDraw& draw, const mat4& viewProjection, RenderStats& stats);

private:
    struct Vertex {
        vec3 position;
        Color color;
    };
    GlProgram _program;
    GLint _uViewProj = -1;
    GLuint _vao = 0;
    StreamBuffer _buffer;
    std::vector<Vertex> _vertices;  // kept between frames, so its capacity is reused
};

}  // namespace ovelka::render

/*
 * Draws the collected debug triangles and lines in world space with one shader and one vertex
 * buffer. Init must succeed before Draw and needs a current GL context. Draw rebuilds the vertex
 * list on each call with something to show, uploads it once and issues up to two draw calls from
 * it.
 */
#include "DebugPass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace ovelka::render {

// GL ignores the name 0, so this also holds when Init failed or did not run.
DebugPass::~DebugPass() { glDeleteVertexArrays(1, &_vao); }

std::string DebugPass::Init(GlslDialect dialect) {
    if (std::string error = GlProgram::Build(shaders::Lines, dialect, _program); !error.empty()) return error;
    _uViewProj = _program.Uniform("uViewProj");
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    // The attribute pointers record the buffer bound at this moment, so it must be bound before
    // them.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return {};
}

void DebugPass::Draw(const DebugDraw& draw, const mat4& viewProjection, RenderStats& stats) {
    const auto& triangles = draw.Triangles();
    const auto& lines = draw.Lines();
    if (triangles.empty() && lines.empty()) return;
    _vertices.clear();
    // Triangles go first and lines after them: 2 triangles and 3 lines make 12 vertices, the lines
    // starting at vertex 6.
    for (auto& t : triangles) _vertices.insert(_vertices.end(), {{t.a, t.color}, {t.b, t.color}, {t.c, t.color}});
    for (auto& l : lines) _vertices.insert(_vertices.end(), {{l.a, l.color}, {l.b, l.color}});

    glUseProgram(_program.Id());
    glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(_vao);
    _buffer.Upload(GL_ARRAY_BUFFER, _vertices.data(), _vertices.size() * sizeof(Vertex));
    glEnable(GL_DEPTH_TEST);
    // Depth is tested but not written, so see-through triangles do not hide the lines or each
    // other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const auto triangleVertices = GLsizei(triangles.size() * 3);
    if (triangleVertices) {
        glDrawArrays(GL_TRIANGLES, 0, triangleVertices);
        ++stats.drawCalls;
        stats.triangles += int64_t(triangles.size());
    }
    if (!lines.empty()) {
        glDrawArrays(GL_LINES, triangleVertices, GLsizei(lines.size() * 2));
        ++stats.drawCalls;
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace ovelka::render

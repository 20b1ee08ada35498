// GlProgram.h: a linked shader program with its uniform locations looked up once.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "Shaders.h"

namespace ovelka::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept : _id(other._id) { other._id = 0; }
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links source for the dialect. On failure returns an error naming the program, the stage and
    // the compiler's message (its line numbers count lines of the source's body), and out stays empty.
    static std::string Build(const ShaderSource& source, GlslDialect dialect, GlProgram& out);
    // The dialect of the current context.
    static GlslDialect CurrentDialect();

    GLuint Id() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

private:
    GLuint _id = 0;
};

}  // namespace ovelka::render

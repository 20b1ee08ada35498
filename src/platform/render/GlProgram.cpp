/*
 * Compiles a vertex and a fragment shader, links them and hands the result to a GlProgram, which
 * alone owns the GL program and deletes it. Errors travel back as text, an empty string meaning
 * success, and each failure path deletes the GL objects made so far.
 */
#include "GlProgram.h"

#include <vector>

namespace ovelka::render {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so log.data() is a terminated string even when the reported length
    // is 0.
    std::vector<char> log(size_t(length > 0 ? length : 1));
    if (program) glGetProgramInfoLog(object, GLsizei(log.size()), nullptr, log.data());
    else glGetShaderInfoLog(object, GLsizei(log.size()), nullptr, log.data());
    std::string s(log.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// On success the caller owns the shader; on failure it gets 0, with error filled and the shader
// already deleted.
GLuint Compile(GLenum stage, const char* body, GlslDialect dialect, const ShaderSource& source, std::string& error) {
    const std::string text = WithVersion(body, dialect);
    const char* ptr = text.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string("shader '") + source.name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                ", " + (dialect == GlslDialect::Gl330 ? "GLSL 330" : "GLSL ES 300") +
                ") failed to compile: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this check a self-move would delete the program and keep nothing.
    if (this != &other) {
        if (_id) glDeleteProgram(_id);
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

GlslDialect GlProgram::CurrentDialect() { return epoxy_is_desktop_gl() ? GlslDialect::Gl330 : GlslDialect::Es300; }

std::string GlProgram::Build(const ShaderSource& source, GlslDialect dialect, GlProgram& out) {
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, dialect, source, error);
    if (!vs) return error;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, dialect, source, error);
    if (!fs) {
        glDeleteShader(vs);
        return error;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion and frees them with the program, so both
    // outcomes of the link are covered here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string("shader '") + source.name + "' failed to link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return error;
    }
    // Deletes the program out held before. This comes after the link check, so a failed build
    // leaves out as it was.
    out = GlProgram();
    out._id = program;
    return {};
}

}  // namespace ovelka::render

// Shaders.h: the renderer's GLSL, written once. The version line is chosen when a program is built: desktop
// OpenGL 3.3 core or OpenGL ES 3.0.
#pragma once

#include <string>

namespace ovelka::render {

enum class GlslDialect { Gl330, Es300 };

struct ShaderSource {
    const char* name;
    const char* vertex;    // without a version line
    const char* fragment;  // without a version line
};

namespace shaders {
extern const ShaderSource Scene;        // lit, textured, fogged meshes
extern const ShaderSource Shadow;       // depth only, from the shadowed spot light
extern const ShaderSource OutlineMask;  // flat colour and width of outlined objects
extern const ShaderSource Post;         // outline, vignette and grain onto the screen
extern const ShaderSource Ui;           // the UI's draw list
extern const ShaderSource Lines;        // debug lines and triangles
inline constexpr const ShaderSource* All[] = {&Scene, &Shadow, &OutlineMask, &Post, &Ui, &Lines};
}  // namespace shaders

// The version line and precision for the dialect, then "#line 1" so that compiler messages count lines of body.
std::string WithVersion(const char* body, GlslDialect dialect);

}  // namespace ovelka::render

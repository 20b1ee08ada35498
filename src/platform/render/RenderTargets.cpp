/*
 * Creates and frees the GL images a frame is drawn into before it reaches the screen. Each Ensure
 * is cheap when nothing changed; otherwise it releases the old images, makes new ones and checks
 * that the framebuffers are complete. With multisampling the 3D view is drawn into renderbuffers
 * and Resolve copies it into the colour texture; without it the drawing goes straight to that
 * texture. A GL context must be current for creation and release alike.
 */
#include "RenderTargets.h"

#include <cstdio>

namespace ovelka::render {

namespace {

// Tests whichever framebuffer is bound to GL_FRAMEBUFFER, so call it before binding another. An
// empty string means complete.
std::string Check(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return {};
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", status);
    return std::string("the ") + what + " framebuffer is incomplete (status " + code + ")";
}

// glTexStorage2D fixes the size for good, so a resize needs a new texture. The texture is left
// bound, which ShadowMap::Ensure relies on to set its comparison mode.
GLuint Texture2D(GLenum format, int w, int h, GLenum filter) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexStorage2D(GL_TEXTURE_2D, 1, format, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

GLuint Renderbuffer(GLenum format, int w, int h, int samples) {
    GLuint r = 0;
    glGenRenderbuffers(1, &r);
    glBindRenderbuffer(GL_RENDERBUFFER, r);
    if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    return r;
}

}  // namespace

std::string SceneTargets::Ensure(int width, int height, int samples) {
    if (width == _width && height == _height && samples == _samples) return {};
    Release();
    // Recorded before anything is made. If a step fails, Release resets the values, so the next
    // call with the same size tries again.
    _width = width;
    _height = height;
    _samples = samples;
    std::string error;

    _color = Texture2D(GL_RGBA8, width, height, GL_LINEAR);
    glGenFramebuffers(1, &_resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    // The resolve framebuffer needs depth only when the scene is drawn directly into it.
    if (samples == 0) {
        _depth = Renderbuffer(GL_DEPTH_COMPONENT24, width, height, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    }
    error = Check("3D view");

    if (error.empty() && samples > 0) {
        glGenFramebuffers(1, &_msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _msaaFbo);
        _msaaColor = Renderbuffer(GL_RGBA8, width, height, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaaColor);
        _msaaDepth = Renderbuffer(GL_DEPTH_COMPONENT24, width, height, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msaaDepth);
        error = Check("multisampled 3D view");
    }
    if (error.empty()) {
        _mask = Texture2D(GL_RGBA8, width, height, GL_NEAREST);
        glGenFramebuffers(1, &_maskFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _maskFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _mask, 0);
        error = Check("outline mask");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!error.empty()) Release();
    return error;
}

// Source and destination have the same size, as GL requires when it resolves samples in a blit.
void SceneTargets::Resolve() const {
    if (_samples == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void SceneTargets::Release() {
    glDeleteFramebuffers(1, &_msaaFbo);
    glDeleteRenderbuffers(1, &_msaaColor);
    glDeleteRenderbuffers(1, &_msaaDepth);
    glDeleteFramebuffers(1, &_resolveFbo);
    glDeleteTextures(1, &_color);
    glDeleteRenderbuffers(1, &_depth);
    glDeleteFramebuffers(1, &_maskFbo);
    glDeleteTextures(1, &_mask);
    // Zeroed names make a second Release harmless, since GL ignores the name 0 when deleting.
    _msaaFbo = _msaaColor = _msaaDepth = _resolveFbo = _color = _depth = _maskFbo = _mask = 0;
    _width = _height = 0;
    // 0 is a valid request (no multisampling), so -1 marks that no targets exist.
    _samples = -1;
}

std::string ShadowMap::Ensure(int size) {
    if (size == _size) return {};
    Release();
    if (size == 0) return {};
    _size = size;
    _texture = Texture2D(GL_DEPTH_COMPONENT24, size, size, GL_LINEAR);
    // Sampling now yields the result of a depth comparison instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    std::string error = Check("shadow map");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!error.empty()) Release();
    return error;
}

void ShadowMap::Release() {
    glDeleteFramebuffers(1, &_fbo);
    glDeleteTextures(1, &_texture);
    _fbo = _texture = 0;
    _size = 0;
}

}  // namespace ovelka::render

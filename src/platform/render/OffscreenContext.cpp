/*
 * Makes an OpenGL context current without a window or EGL surface, and a framebuffer object that
 * takes the place of the missing default one. Create stops at the first step that fails; from the
 * moment the object holds the display, its destructor cleans up after a failure. A target makes GL
 * calls when built and when destroyed, so it must be created after the context and destroyed
 * before it.
 */
#include "OffscreenContext.h"

#include <epoxy/egl.h>

#include <cstdio>

namespace ovelka::render {

namespace {
// Reading the EGL error also resets it, so call this straight after the call that failed.
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", eglGetError());
    return std::string(what) + " (EGL error " + code + ")";
}
}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(Api api, std::string& error) {
    if (!epoxy_has_egl()) {
        error = "no EGL library";
        return nullptr;
    }
    // Asked without a display, EGL lists its client extensions, or returns null if it does not
    // support that query.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || std::string(extensions).find("EGL_MESA_platform_surfaceless") == std::string::npos) {
        error = "EGL has no surfaceless platform";
        return nullptr;
    }
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = EglError("cannot open a surfaceless EGL display");
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    c->_display = display;
    const bool es = api == Api::Es30;
    // eglCreateContext makes a context for the API bound at that time, so the binding comes first.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = EglError("cannot bind the OpenGL API");
        return nullptr;
    }
    const EGLint gl[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
                         EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    const EGLint gles[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, es ? gles : gl);
    if (context == EGL_NO_CONTEXT) {
        error = EglError(es ? "cannot make an OpenGL ES 3.0 context" : "cannot make an OpenGL 3.3 core context");
        return nullptr;
    }
    c->_context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = EglError("cannot make the context current");
        return nullptr;
    }
    return c;
}

OffscreenContext::~OffscreenContext() {
    if (!_display) return;
    // A context that is still current is only marked for deletion, so it is released before being
    // destroyed.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context) eglDestroyContext(_display, _context);
    // The display stays initialised: EGL shares it across the process, and the next context reuses its driver.
}

// Needs the context to be current; a null string from GL becomes "?".
std::string OffscreenContext::RendererName() const {
    const auto* name = glGetString(GL_RENDERER);
    const auto* version = glGetString(GL_VERSION);
    return std::string(name ? reinterpret_cast<const char*>(name) : "?") + ", " +
           (version ? reinterpret_cast<const char*>(version) : "?");
}

// Colour is the only attachment: with no depth buffer, the depth test passes for every fragment
// drawn here.
OffscreenTarget::OffscreenTarget(int width, int height) : _width(width), _height(height) {
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

OffscreenTarget::~OffscreenTarget() {
    glDeleteFramebuffers(1, &_fbo);
    glDeleteRenderbuffers(1, &_color);
}

}  // namespace ovelka::render

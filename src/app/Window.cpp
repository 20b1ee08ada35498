/*
 * Owns SDL's video subsystem, the window and its GL context, and turns SDL events into flags for
 * the main loop. Open builds these in that order and the destructor takes them down in reverse.
 * Each frame the loop feeds events to Handle first, then reads the size, insets, close request and
 * context loss, and swaps after drawing. The Take calls clear what they report, so their one
 * caller must act on the answer.
 */
#include "Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <string>
#include <vector>

#include "SafeInsets.h"
#include "platform/render/DeveloperOverlay.h"

namespace ovelka::app {

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL could not start its video: ") + SDL_GetError() + " (try --headless)";
        return nullptr;
    }
    // Without a display SDL falls back to a driver that draws nowhere; the window would run unseen.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A driver that draws nowhere passes only if SDL_VIDEODRIVER names exactly that driver:
    // "dummy" set there is accepted, while a fallback to dummy with the variable unset ends in the
    // error.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        // No Window exists yet, so no destructor would undo the SDL_InitSubSystem above.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display to open the window on; run with --headless, or under a virtual display: xvfb-run -a "
                "ovelka ...";
        return nullptr;
    }
    // A phone turns the game between its two landscape orientations, never to portrait.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // The GL attributes shape the window as well as the context, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // From here on a failed return leaves the cleanup to the destructor, which copes with a
    // missing window or context.
    std::unique_ptr<Window> w(new Window());
    w->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->_window) {
        error = std::string("SDL could not open a window: ") + SDL_GetError() + " (try --headless)";
        return nullptr;
    }
    w->_gl = SDL_GL_CreateContext(w->_window);
    if (!w->_gl) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError() + " (try --headless)";
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    return w;
}

namespace {
// Keeps every library loaded now (the GL driver's among them) loaded until the process ends. The driver keeps caches
// it never frees; once SDL unloaded it, a sanitizer build's leak check could name neither the driver nor its
// allocations, and reported them as the game's. Loaded, they are the driver's and reachable.
void KeepLibrariesLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            auto& list = *static_cast<std::vector<std::string>*>(out);
            // The name is copied for use after the walk; entries without one, such as the main
            // program, cannot be opened by name.
            if (info->dlpi_name && *info->dlpi_name) list.push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD finds only what is already loaded, and RTLD_NODELETE marks it to stay. The
    // handles themselves are not needed.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
}  // namespace

Window::~Window() {
    if (_gl) SDL_GL_DeleteContext(_gl);
    if (_window) SDL_DestroyWindow(_window);
    // Must come before SDL_QuitSubSystem, which may unload the GL driver.
    KeepLibrariesLoaded();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::Handle(const SDL_Event& e, Engine&) {
    if (_overlay && _overlay->HandleEvent(e)) return true;
    switch (e.type) {
        case SDL_QUIT: _close = true; return true;
        case SDL_DISPLAYEVENT: _placed = false; return true;
        case SDL_WINDOWEVENT:
            // Any window event may mean a move or a resize, so the next TakeInsets measures again.
            _placed = false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _focused = false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _focused = true;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) _minimised = true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) _minimised = false;
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: _appBackground = true; return true;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: _appBackground = false; return true;
        // The main loop takes _contextLost; RenewContext takes _contextReplaced and then adopts
        // SDL's context. RequestContextLoss sets only the first, so that path deletes the old
        // context and makes a new one.
        case SDL_RENDER_DEVICE_RESET: _contextLost = _contextReplaced = true; return true;
        case SDL_KEYDOWN:
            // Key repeats are left out, or holding F11 would keep switching the mode back and
            // forth.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                _fullscreen = !_fullscreen;
                SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                return true;
            }
            return false;
        default: return false;
    }
}

bool Window::RenewContext(std::string& error) {
    if (std::exchange(_contextReplaced, false)) {
        _gl = SDL_GL_GetCurrentContext();
    } else {
        if (_gl) SDL_GL_DeleteContext(_gl);
        _gl = SDL_GL_CreateContext(_window);
    }
    if (!_gl) {
        error = std::string("no new OpenGL context: ") + SDL_GetError();
        return false;
    }
    // The swap interval belongs to the current context, so the one set in Open does not carry
    // over.
    SDL_GL_SetSwapInterval(1);
    return true;
}

void Window::Size(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

std::optional<vec4> Window::TakeInsets() {
    // _placed is set before measuring: if SDL then gives no bounds, the zero insets stand until
    // the next window or display event.
    if (std::exchange(_placed, true)) return std::nullopt;
    ScreenRect window, usable;
    SDL_GetWindowPosition(_window, &window.x, &window.y);
    SDL_GetWindowSize(_window, &window.width, &window.height);
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &bounds) != 0) return vec4(0);
    usable = {bounds.x, bounds.y, bounds.w, bounds.h};
    int drawable = 0, unused = 0;
    Size(drawable, unused);
    // A window 1280 wide with a drawable of 2560 has scale 2, so a 30-unit panel over its top
    // becomes an inset of 60 pixels. The test keeps a zero width out of the division.
    return InsetsOutside(window, usable, window.width > 0 ? float(drawable) / float(window.width) : 1);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(_window); }

render::RenderTarget Window::Target() {
    render::RenderTarget t;
    Size(t.width, t.height);
    return t;
}

}  // namespace ovelka::app

// Window.h: the desktop window: an SDL2 window with an OpenGL 3.3 core context.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/render/RenderSurface.h"

union SDL_Event;
struct SDL_Window;

namespace ovelka {
class Engine;
namespace render {
class DeveloperOverlay;
}
}  // namespace ovelka

namespace ovelka::app {

class Window : public render::RenderSurface {
public:
    // Opens a resizable window; null (with the reason in error) when no display or GL context is available.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string& error);
    ~Window() override;

    // Handles the window's own events (close, focus, minimising, the app's lifecycle, F11) and those the developer
    // overlay takes; returns false for events it does not take.
    bool Handle(const SDL_Event& event, Engine& engine);
    void SetOverlay(render::DeveloperOverlay* overlay) { _overlay = overlay; }
    bool CloseRequested() const { return _close; }
    // The app is in the background: the system says so (a phone), or the window is minimised or unfocused.
    bool InBackground() const { return !_focused || _minimised || _appBackground; }
    // The graphics context is gone: the system took it (and SDL has made a new one), or a test asks for that
    // (RequestContextLoss). The app then builds the renderer again in the new context (RenewContext) between frames.
    void RequestContextLoss() { _contextLost = true; }
    bool TakeContextLoss() { return std::exchange(_contextLost, false); }
    // The context to draw in after a loss: the one the system made, else a new one in place of the old, whose
    // objects go with it. False with the reason in error.
    bool RenewContext(std::string& error);
    void Size(int& width, int& height) const;
    // The insets the system's bars and cut-outs take from the window (outside the display's usable bounds), in
    // drawable pixels: a value when they may have changed (at first, and after the window or a display moved or
    // changed), else none.
    std::optional<vec4> TakeInsets();
    void SwapBuffers();
    // The window's framebuffer at its current size.
    render::RenderTarget Target() override;
    SDL_Window* SdlWindow() const { return _window; }
    void* GlContext() const { return _gl; }

private:
    Window() = default;
    SDL_Window* _window = nullptr;
    void* _gl = nullptr;
    bool _close = false;
    bool _focused = true;
    bool _minimised = false;
    bool _appBackground = false;
    bool _contextLost = false;
    bool _contextReplaced = false;  // by the system, with the loss
    bool _fullscreen = false;
    bool _placed = false;  // the insets are those of the window's current place
    render::DeveloperOverlay* _overlay = nullptr;
};

}  // namespace ovelka::app

// Window.h: the desktop window: an SDL2 window with an OpenGL 3.3 core context.
#pragma once

#include <memory>
#include <string>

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

    // Handles the window's own events (close, focus, F11) and those the developer overlay takes; returns false for
    // events it does not take.
    bool Handle(const SDL_Event& event, Engine& engine);
    void SetOverlay(render::DeveloperOverlay* overlay) { _overlay = overlay; }
    bool CloseRequested() const { return _close; }
    bool Focused() const { return _focused; }
    void Size(int& width, int& height) const;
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
    bool _fullscreen = false;
    render::DeveloperOverlay* _overlay = nullptr;
};

}  // namespace ovelka::app

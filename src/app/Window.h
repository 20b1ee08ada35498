// Window.h: the desktop window: an SDL2 window with an OpenGL 3.3 core context.
#pragma once

#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace ovelka {
class Engine;
}

namespace ovelka::app {

class Window {
public:
    // Opens a resizable window; null (with the reason in error) when no display or GL context is available.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string& error);
    ~Window();

    // Handles the window's own events (close, focus, F11); returns false for events it does not take.
    bool Handle(const SDL_Event& event, Engine& engine);
    bool CloseRequested() const { return _close; }
    bool Focused() const { return _focused; }
    void Size(int& width, int& height) const;
    void SwapBuffers();

private:
    Window() = default;
    SDL_Window* _window = nullptr;
    void* _gl = nullptr;
    bool _close = false;
    bool _focused = true;
    bool _fullscreen = false;
};

}  // namespace ovelka::app

// DeveloperOverlay.h: the developer overlay on F1 (Dear ImGui): frame time and render statistics, the scene tree
// with each object's components and their configured fields, and the debug drawing of colliders and the navigation
// mesh, which is collected only while the overlay shows it.
#pragma once

#include <array>
#include <string>

#include "RenderSurface.h"
#include "platform/core/FieldTraits.h"

union SDL_Event;
struct SDL_Window;
struct ImGuiContext;

namespace ovelka {
class Engine;
class GameObject;
}  // namespace ovelka

namespace ovelka::render {

class DeveloperOverlay : public RenderOverlay {
public:
    // With the SDL window and its GL context the overlay draws; with a null window it only builds its frames
    // (tests).
    DeveloperOverlay(Engine& engine, SDL_Window* window, void* glContext);
    ~DeveloperOverlay() override;
    DeveloperOverlay(const DeveloperOverlay&) = delete;
    DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

    // F1 shows and hides it; while shown it takes the mouse and keyboard events it wants. True: the event was taken.
    bool HandleEvent(const SDL_Event& event);
    bool Shown() const { return _shown; }
    void SetShown(bool shown);
    // The debug drawing of colliders and the navigation mesh, while shown (on by default).
    void SetShowDebugDraw(bool show);

    void Draw(const RenderTarget& target, const RenderStats& stats, const RenderConfig& config) override;

private:
    void ObjectNode(GameObject& object);
    void UpdateDebugDraw();

    Engine& _engine;
    SDL_Window* _window;
    ImGuiContext* _imgui = nullptr;
    bool _shown = false;
    bool _showDebugDraw = true;
    std::array<float, 120> _frameTimes{};  // milliseconds, a ring
    size_t _frameIndex = 0;
};


}  // namespace ovelka::render

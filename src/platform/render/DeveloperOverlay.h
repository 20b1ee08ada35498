// DeveloperOverlay.h: the developer overlay on F1 (Dear ImGui), drawing what DeveloperTools holds: frame time with
// its graph and render statistics, the time scale, the fly camera, which debug drawings show, the game's panels,
// and the scene tree with each object's components and their configured fields.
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

class DeveloperTools;

class DeveloperOverlay : public RenderOverlay {
public:
    // With the SDL window and its GL context the overlay draws; with a null window it only builds its frames
    // (tests). Shown while tools shows it.
    DeveloperOverlay(Engine& engine, DeveloperTools& tools, SDL_Window* window, void* glContext);
    ~DeveloperOverlay() override;
    DeveloperOverlay(const DeveloperOverlay&) = delete;
    DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

    // While shown it takes the mouse and keyboard events it wants (F1 itself goes on to the input system, where
    // the developer tools take it). True: the event was taken.
    bool HandleEvent(const SDL_Event& event);

    void Draw(const RenderTarget& target, const RenderStats& stats, const RenderConfig& config) override;

private:
    void FrameWindow(const RenderStats& stats, const RenderConfig& config);
    void PanelWindows(float left);
    void ObjectNode(GameObject& object);

    Engine& _engine;
    DeveloperTools& _tools;
    SDL_Window* _window;
    ImGuiContext* _imgui = nullptr;
    std::array<float, 120> _frameTimes{};  // milliseconds, a ring
    size_t _frameIndex = 0;
};


}  // namespace ovelka::render

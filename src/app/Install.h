// Install.h: the one place that registers every reflected type and adds every engine service.
#pragma once

#include "Options.h"

namespace ovelka {
class Engine;
}

namespace ovelka::app {

class Window;

// The engine services, as bits of a mask of those to install.
namespace service {
enum : unsigned {
    None = 0,
    Input = 1u << 0,
    Ui = 1u << 1,
    Physics = 1u << 2,
    Tweens = 1u << 3,
    Nav = 1u << 4,
    Animation = 1u << 5,
    Audio = 1u << 6,
    Render = 1u << 7,  // with a window only
    Ads = 1u << 8,
    Net = 1u << 9,
    Models = 1u << 10,  // the library of model assets
    DeveloperTools = 1u << 11,  // what the developer overlay (F1) controls, headless too
    All = ~0u,
};
}  // namespace service

// Registers the reflection tables of the engine's and the game's types (once per process).
void RegisterAllTypes();
// Adds the services, in the order their frame steps run: headless backends when options.headless. window is the
// desktop window (null headless); the renderer draws into it. services (bits of service::) says which to add; the
// app adds them all, a test may leave some out.
void InstallServices(Engine& engine, const Options& options, Window* window = nullptr,
                     unsigned services = service::All);
// The renderer, with the developer overlay and the UI's draw list, drawing into the window; last in the frame.
void InstallRenderer(Engine& engine, Window& window);
// After the graphics context is lost (Window::TakeContextLoss): the renderer and everything it holds on the GPU
// (meshes, textures, shaders, shadow maps, the font atlas) go, and are built again in the window's new context
// from the CPU side. False (with an error in the log) when there is no new context or renderer.
bool RestoreGraphics(Engine& engine, Window& window);

}  // namespace ovelka::app

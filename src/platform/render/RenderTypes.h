// RenderTypes.h: registers the render components for scene files.
#pragma once

namespace ovelka::render {

// Camera, MeshRenderer, Light, Outline, Environment.
void RegisterRenderTypes();

}  // namespace ovelka::render

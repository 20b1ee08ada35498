// GhostDeveloperTools.h: the ghost in the developer overlay (F1). A "Ghost" panel with her state, what she sees and
// heard, and where she walks; a "ghost" drawing in the world: her sight cone out to the chase distance, the attack
// distance, the patrol ring with the next waypoint marked, where she is walking to and the noise she heard. She
// hears every noise wherever it is made, so hearing is drawn as the noise she goes to, not as a radius.
#pragma once

namespace ovelka {
class Engine;
namespace render {
class DeveloperTools;
}

void AddGhostDeveloperTools(Engine& engine, render::DeveloperTools& tools);

}  // namespace ovelka

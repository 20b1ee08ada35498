// PhysicsTypes.h: registers the physics components under their scene-file names.
#pragma once

namespace ovelka {

void RegisterPhysicsTypes();

}  // namespace ovelka

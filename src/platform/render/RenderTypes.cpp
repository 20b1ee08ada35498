/*
 * Registers the render component classes in the process-wide type registry under the names by
 * which scene files call for them.
 */
#include "RenderTypes.h"

#include "Camera.h"
#include "Environment.h"
#include "Light.h"
#include "MeshRenderer.h"
#include "Outline.h"

namespace ovelka::render {

void RegisterRenderTypes() {
    auto& types = TypeRegistry::Get();
    types.Register<Camera>("Camera");
    types.Register<MeshRenderer>("MeshRenderer");
    types.Register<Light>("Light");
    types.Register<Outline>("Outline");
    types.Register<Environment>("Environment");
}

}  // namespace ovelka::render

#include "MeshRenderer.h"

namespace ovelka::render {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::_mesh)
        .Field("material", &MeshRenderer::_material)
        .Field("castShadows", &MeshRenderer::_castShadows);
}

}  // namespace ovelka::render

// Feeds arbitrary bytes to the glTF reader: it must refuse cleanly or give a checked model whose every index lies
// inside its arrays, never crash, read past a buffer or leak.
#include <cstdint>
#include <cstdlib>

#include "platform/gltf/GltfReader.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// What the renderer and the Model rely on.
void CheckModel(const ovelka::gltf::ModelData& m) {
    for (const auto& n : m.nodes) {
        Check(n.mesh < int(m.meshes.size()) && n.skin < int(m.skins.size()));
        Check(n.parent < int(m.nodes.size()));
    }
    for (const auto& mesh : m.meshes)
        for (const auto& p : mesh.primitives) {
            for (uint32_t i : p.indices) Check(i < p.vertices.size());
            Check(p.material < int(m.materials.size()));
            for (const auto& v : p.vertices)
                for (int c = 0; c < 4; ++c) Check(!p.skinned || v.joints[c] < p.jointBounds.size());
        }
    for (const auto& mat : m.materials)
        for (const auto* t : {&mat.baseColorTexture, &mat.normalTexture, &mat.occlusionTexture,
                              &mat.metallicRoughnessTexture, &mat.emissiveTexture})
            Check(t->texture < int(m.textures.size()));
    for (const auto& t : m.textures) Check(t.rgba.size() == size_t(t.width) * size_t(t.height) * 4);
    for (const auto& a : m.animations)
        for (const auto& c : a.channels) Check(c.node < int(m.nodes.size()) && c.times.size() == c.values.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result = ovelka::gltf::ReadGlb(data, size, "fuzz.glb");
    if (result.model) CheckModel(*result.model);
    return 0;
}

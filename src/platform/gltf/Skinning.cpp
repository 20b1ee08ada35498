#include "Skinning.h"

namespace ovelka::gltf {

void JointMatrices(const mat4& meshWorld, std::span<const mat4> jointWorld, std::span<const mat4> inverseBind,
                   std::span<mat4> out) {
    const mat4 toMesh = glm::inverse(meshWorld);
    for (size_t j = 0; j < out.size(); ++j) out[j] = toMesh * jointWorld[j] * inverseBind[j];
}

Box PosedBounds(const Primitive& primitive, std::span<const mat4> jointMatrices) {
    if (!primitive.skinned) return primitive.bounds;
    Box box{vec3(1e30f), vec3(-1e30f)};
    for (size_t j = 0; j < primitive.jointBounds.size() && j < jointMatrices.size(); ++j) {
        const Box& b = primitive.jointBounds[j];
        if (b.Empty()) continue;
        // The eight corners: a blend of joints stays inside the union of each joint's moved box.
        for (int c = 0; c < 8; ++c) {
            const vec3 p{c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z};
            box.Add(vec3(jointMatrices[j] * vec4(p, 1)));
        }
    }
    return box.Empty() ? primitive.bounds : box;
}

vec3 SkinPosition(const Vertex& v, std::span<const mat4> jointMatrices) {
    vec4 p(0);
    for (int c = 0; c < 4; ++c)
        if (v.weights[c] > 0) p += v.weights[c] * (jointMatrices[v.joints[c]] * vec4(v.position, 1));
    return vec3(p);
}

}  // namespace ovelka::gltf

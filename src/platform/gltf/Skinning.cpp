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
        // The bounds of each joint's moved box (its centre moved, its half size through the matrix's absolute
        // values): a blend of joints stays inside their union.
        const mat4& m = jointMatrices[j];
        const vec3 centre = vec3(m * vec4((b.min + b.max) * 0.5f, 1)), half = (b.max - b.min) * 0.5f;
        const vec3 reach =
            glm::abs(vec3(m[0])) * half.x + glm::abs(vec3(m[1])) * half.y + glm::abs(vec3(m[2])) * half.z;
        box.min = glm::min(box.min, centre - reach);
        box.max = glm::max(box.max, centre + reach);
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

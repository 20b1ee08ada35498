// Skinning.h: the joint matrices of a skinned mesh in a pose, the box the posed mesh fills, and the skinning of one
// vertex on the CPU (the GPU's shaders do the same sum).
#pragma once

#include <span>

#include "ModelData.h"

namespace ovelka::gltf {

// For each joint: the mesh's bind-pose space to its posed space (inverse of the mesh's world matrix, times the
// joint's world matrix, times its inverse bind matrix).
void JointMatrices(const mat4& meshWorld, std::span<const mat4> jointWorld, std::span<const mat4> inverseBind,
                   std::span<mat4> out);

// The box in the mesh's own space around the primitive in the pose; the bind-pose box for an unskinned primitive.
Box PosedBounds(const Primitive& primitive, std::span<const mat4> jointMatrices);

// A vertex's position in the mesh's own space in the pose.
vec3 SkinPosition(const Vertex& vertex, std::span<const mat4> jointMatrices);

}  // namespace ovelka::gltf

// GpuMesh.h: one mesh in GPU buffers (a vertex array, one vertex buffer, one index buffer): a primitive mesh, or a
// model's primitive with its tangents, second texture set, colours, joints and weights.
#pragma once

#include <epoxy/gl.h>

#include "Frustum.h"
#include "Mesh.h"
#include "platform/gltf/ModelData.h"

namespace ovelka::render {

// Vertex attribute locations shared by the shaders.
namespace attribute {
inline constexpr GLuint Position = 0, Normal = 1, Uv0 = 2, Uv1 = 3, Color = 4, Tangent = 5, Joints = 6, Weights = 7;
}

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    explicit GpuMesh(const gltf::Primitive& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Draw() const;
    int Triangles() const { return _indexCount / 3; }
    const Bounds& LocalBounds() const { return _bounds; }

private:
    void Upload(const void* vertices, size_t bytes, const std::vector<uint32_t>& indices);
    GLuint _vao = 0, _vbo = 0, _ibo = 0;
    GLsizei _indexCount = 0;
    Bounds _bounds;
};

}  // namespace ovelka::render

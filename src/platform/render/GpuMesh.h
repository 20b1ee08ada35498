// GpuMesh.h: one primitive mesh in GPU buffers (a vertex array, one vertex buffer, one index buffer).
#pragma once

#include <epoxy/gl.h>

#include "Frustum.h"
#include "Mesh.h"

namespace ovelka::render {

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Draw() const;
    int Triangles() const { return _indexCount / 3; }
    const Bounds& LocalBounds() const { return _bounds; }

private:
    GLuint _vao = 0, _vbo = 0, _ibo = 0;
    GLsizei _indexCount = 0;
    Bounds _bounds;
};

}  // namespace ovelka::render

/*
 * Copies mesh data into GL buffers once and records its layout in a vertex array, so that drawing
 * needs a single bind. Both constructors call Upload first, which leaves the vertex array and
 * buffers bound, then describe their own vertex format. Creation, drawing and destruction all need
 * the GL context to be current.
 */
#include "GpuMesh.h"

#include <cstddef>

namespace ovelka::render {

namespace {
// The offset counts bytes into the buffer bound to GL_ARRAY_BUFFER, so Upload must have run
// before.
void FloatAttribute(GLuint location, int size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}
}  // namespace

GpuMesh::GpuMesh(const MeshData& data) : _bounds{data.boundsMin, data.boundsMax} {
    Upload(data.vertices.data(), data.vertices.size() * sizeof(MeshVertex), data.indices);
    constexpr GLsizei stride = sizeof(MeshVertex);
    FloatAttribute(attribute::Position, 3, stride, offsetof(MeshVertex, position));
    FloatAttribute(attribute::Normal, 3, stride, offsetof(MeshVertex, normal));
    FloatAttribute(attribute::Uv0, 2, stride, offsetof(MeshVertex, uv));
    // Unbound so that a later index buffer binding elsewhere cannot change this mesh's vertex
    // array.
    glBindVertexArray(0);
}

GpuMesh::GpuMesh(const gltf::Primitive& data) : _bounds{data.bounds.min, data.bounds.max} {
    using gltf::Vertex;
    Upload(data.vertices.data(), data.vertices.size() * sizeof(Vertex), data.indices);
    constexpr GLsizei stride = sizeof(Vertex);
    FloatAttribute(attribute::Position, 3, stride, offsetof(Vertex, position));
    FloatAttribute(attribute::Normal, 3, stride, offsetof(Vertex, normal));
    FloatAttribute(attribute::Uv0, 2, stride, offsetof(Vertex, uv0));
    FloatAttribute(attribute::Uv1, 2, stride, offsetof(Vertex, uv1));
    FloatAttribute(attribute::Color, 4, stride, offsetof(Vertex, color));
    FloatAttribute(attribute::Tangent, 4, stride, offsetof(Vertex, tangent));
    glEnableVertexAttribArray(attribute::Joints);
    glVertexAttribIPointer(attribute::Joints, 4, GL_UNSIGNED_BYTE, stride,
                           reinterpret_cast<const void*>(offsetof(Vertex, joints)));
    FloatAttribute(attribute::Weights, 4, stride, offsetof(Vertex, weights));
    glBindVertexArray(0);
}

void GpuMesh::Upload(const void* vertices, size_t bytes, const std::vector<uint32_t>& indices) {
    _indexCount = GLsizei(indices.size());
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), vertices, GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound already; Draw relies on that.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &_ibo);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

void GpuMesh::Draw() const {
    glBindVertexArray(_vao);
    // The null is offset 0 in the recorded index buffer, and the type must match Upload's
    // uint32_t. The vertex array stays bound afterwards.
    glDrawElements(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace ovelka::render

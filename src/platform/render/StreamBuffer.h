// StreamBuffer.h: a GPU buffer refilled every frame; it grows when the data outgrows it and is reused otherwise.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>

namespace ovelka::render {

class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer() {
        if (_id) glDeleteBuffers(1, &_id);
    }
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Binds the buffer to target and puts bytes of data at its start.
    void Upload(GLenum target, const void* data, size_t bytes) {
        if (!_id) glGenBuffers(1, &_id);
        glBindBuffer(target, _id);
        if (bytes > _capacity) {
            _capacity = bytes * 2;
            glBufferData(target, GLsizeiptr(_capacity), nullptr, GL_STREAM_DRAW);
        }
        if (bytes) glBufferSubData(target, 0, GLsizeiptr(bytes), data);
    }
    GLuint Id() {
        if (!_id) glGenBuffers(1, &_id);
        return _id;
    }

private:
    GLuint _id = 0;
    size_t _capacity = 0;
};

}  // namespace ovelka::render

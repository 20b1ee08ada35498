// RenderTargets.h: the offscreen images of a frame: the 3D view (multisampled or not, resolved into a texture),
// the outline mask, and the shadowed spot light's shadow map.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace ovelka::render {

class SceneTargets {
public:
    SceneTargets() = default;
    ~SceneTargets() { Release(); }
    SceneTargets(const SceneTargets&) = delete;
    SceneTargets& operator=(const SceneTargets&) = delete;

    // Makes the targets width x height with samples per pixel (0: none), if they are not so already.
    // An error names the framebuffer that the driver refused.
    std::string Ensure(int width, int height, int samples);

    GLuint DrawFramebuffer() const { return _samples > 0 ? _msaaFbo : _resolveFbo; }
    // Copies the multisampled view into the colour texture (nothing to do without multisampling).
    void Resolve() const;
    GLuint ColorTexture() const { return _color; }
    GLuint MaskFramebuffer() const { return _maskFbo; }
    GLuint MaskTexture() const { return _mask; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    int Samples() const { return _samples; }

private:
    void Release();
    int _width = 0, _height = 0, _samples = -1;
    GLuint _msaaFbo = 0, _msaaColor = 0, _msaaDepth = 0;
    GLuint _resolveFbo = 0, _color = 0, _depth = 0;
    GLuint _maskFbo = 0, _mask = 0;
};

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap() { Release(); }
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // size texels per side; 0 releases it.
    std::string Ensure(int size);
    GLuint Framebuffer() const { return _fbo; }
    GLuint Texture() const { return _texture; }
    int Size() const { return _size; }

private:
    void Release();
    int _size = 0;
    GLuint _fbo = 0, _texture = 0;
};

}  // namespace ovelka::render

// Camera.h: the view the renderer draws. The main camera is the one on the object tagged "MainCamera".
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {
class Scene;
}

namespace ovelka::render {

class Camera : public Behaviour {
public:
    static void Reflect(TypeBuilder<Camera>& t);

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float Near() const { return _near; }
    float Far() const { return _far; }
    void SetClipPlanes(float nearPlane, float farPlane) {
        _near = nearPlane;
        _far = farPlane;
    }

    // World to camera space: the camera at the origin looking along +Z, +Y up (scale is ignored).
    mat4 ViewMatrix() const;
    // Camera space to clip space for a view of the given width / height.
    mat4 ProjectionMatrix(float aspect) const;

    // The enabled camera of the first active object tagged "MainCamera", or null.
    static Camera* Main(const Scene& scene);

private:
    float _fieldOfView = 60;  // degrees, vertical [1..179]
    float _near = 0.05f;      // metres [> 0]
    float _far = 100;         // metres [> near]
};

}  // namespace ovelka::render

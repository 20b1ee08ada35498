/*
 * Supplies view and projection matrices from an object's transform and lens settings, and finds
 * the scene's main camera. The stored settings are not checked when set; they are limited each
 * time a projection is built.
 */
#include "Camera.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace ovelka::render {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::_fieldOfView).Field("near", &Camera::_near).Field("far", &Camera::_far);
}

mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const mat4 cameraToWorld = glm::translate(mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(cameraToWorld);
}

mat4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = std::clamp(_fieldOfView, 1.0f, 179.0f);
    const float nearPlane = std::max(_near, 1e-4f);
    // Keeps far beyond near, as equal planes would divide by zero: near 0 and far 0 become 0.0001
    // and 0.0001001.
    const float farPlane = std::max(_far, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-4f), nearPlane, farPlane);
}

Camera* Camera::Main(const Scene& scene) {
    GameObject* go = scene.MainCamera();
    if (!go) return nullptr;
    Camera* camera = go->GetComponent<Camera>();
    return camera && camera->IsActiveAndEnabled() ? camera : nullptr;
}

}  // namespace ovelka::render

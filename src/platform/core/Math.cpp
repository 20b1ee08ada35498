#include "Math.h"

#include <cmath>

namespace ovelka {

quat FromEuler(vec3 d) {
    const vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, axis::Up) * glm::angleAxis(r.x, axis::Right) * glm::angleAxis(r.z, axis::Forward);
}

static float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

vec3 ToEuler(quat q) {
    // R = Ry * Rx * Rz; with M(row, col) = m[col][row]: M12 = -sin x, M02/M22 = tan y, M10/M11 = tan z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: put all of the yaw-roll into the yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

quat LookRotation(vec3 forward, vec3 up) {
    forward = glm::normalize(forward);
    vec3 right = glm::cross(up, forward);
    if (glm::dot(right, right) < 1e-12f) right = glm::cross(axis::Right, forward);  // forward parallel to up
    right = glm::normalize(right);
    const vec3 newUp = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, newUp, forward));
}

float AngleBetween(quat a, quat b) {
    const float d = glm::min(glm::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

quat RotateTowards(quat a, quat b, float maxDegrees) {
    const float angle = AngleBetween(a, b);
    if (angle <= maxDegrees || angle == 0.0f) return b;
    return glm::slerp(a, b, maxDegrees / angle);
}

float WrapAngle(float degrees) {
    float w = std::fmod(degrees + 180.0f, 360.0f);
    if (w <= 0) w += 360.0f;
    return w - 180.0f;
}

}  // namespace ovelka

// Math.h: vectors, quaternions and the engine's conventions of space.
// Y is up, +Z forward, +X right. Euler angles (x, y, z) in degrees give yaw(y) * pitch(x) * roll(z).
#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace ovelka {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace axis {
inline constexpr vec3 Right{1, 0, 0};
inline constexpr vec3 Up{0, 1, 0};
inline constexpr vec3 Forward{0, 0, 1};
}  // namespace axis

inline quat Identity() { return quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees: yaw about Y, then pitch about X, then roll about Z (applied right to left).
quat FromEuler(vec3 degrees);
// Euler angles in degrees, each in [0, 360), that FromEuler turns back into q.
vec3 ToEuler(quat q);
// Rotation that looks along forward with the given up.
quat LookRotation(vec3 forward, vec3 up = axis::Up);
// Angle in degrees between two rotations.
float AngleBetween(quat a, quat b);
// Rotation a turned toward b by at most maxDegrees.
quat RotateTowards(quat a, quat b, float maxDegrees);
// Wraps degrees into (-180, 180].
float WrapAngle(float degrees);

inline float MoveTowards(float current, float target, float maxDelta) {
    if (glm::abs(target - current) <= maxDelta) return target;
    return current + glm::sign(target - current) * maxDelta;
}

}  // namespace ovelka

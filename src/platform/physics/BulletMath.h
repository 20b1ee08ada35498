// BulletMath.h: conversions between the engine's GLM types and Bullet's. Internal to the physics module.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"

namespace ovelka::physics {

inline btVector3 ToBt(vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(vec3 position, quat rotation) { return btTransform(ToBt(rotation), ToBt(position)); }
inline vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline quat ToGlm(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace ovelka::physics

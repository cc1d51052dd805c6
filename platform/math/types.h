// Basic maths types of the engine layer.
//
// Models: vectors, quaternions, matrices and colours as aliases of glm types,
// so all of glm's operators and functions apply directly.
// World axes: Y up, +Z forward, +X right (left-handed). Rotations compose as
// plain quaternion products; a positive yaw turns +Z towards +X.
// Colours are linear RGBA in [0, 1].
// Does not: provide its own vector maths; see math/functions.h for helpers.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Mat3 = glm::mat3;
using Color = glm::vec4;
using IVec2 = glm::ivec2;

inline constexpr Vec3 kVec3Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kVec3One{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 kVec3Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kVec3Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kVec3Right{1.0f, 0.0f, 0.0f};

/// The identity rotation (glm's quat constructor takes w first).
inline Quat QuatIdentity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

}  // namespace platform

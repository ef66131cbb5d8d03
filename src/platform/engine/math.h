// Vector, rotation and interpolation helpers used by every component. Coordinates are
// left-handed, y up, z forward, in metres; Euler angles are degrees applied about z, then x,
// then y (a rotation of R = Ry * Rx * Rz), and read back in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zv {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kVecForward{0, 0, 1};
inline constexpr Vec3 kVecUp{0, 1, 0};
inline constexpr Vec3 kVecRight{1, 0, 0};

Quat EulerToQuat(const Vec3& degrees);
// Inverse of EulerToQuat, each angle wrapped into [0, 360).
Vec3 QuatToEuler(const Quat& q);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);
// Shortest signed difference b - a of two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

// Rotates `from` toward `to` along the shortest arc by at most `max_degrees`; lands on `to`
// when closer than that.
Quat RotateTowards(const Quat& from, const Quat& to, float max_degrees);
float AngleBetween(const Quat& a, const Quat& b);

float Clamp(float value, float lo, float hi);
int Clamp(int value, int lo, int hi);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float max_delta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float max_delta);
float Distance(const Vec3& a, const Vec3& b);

}  // namespace zv

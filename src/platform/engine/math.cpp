/*
 * Converts between Euler angles and quaternions, and steps or blends angles, rotations, numbers
 * and points. Results that feed asin, acos or a division are clamped or tested first, so rounding
 * and zero lengths don't produce NaN.
 */
#include "platform/engine/math.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
Quat AxisAngle(float degrees, const Vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), axis);
}
}  // namespace

Quat EulerToQuat(const Vec3& d) {
  return AxisAngle(d.y, kVecUp) * AxisAngle(d.x, kVecRight) * AxisAngle(d.z, kVecForward);
}

float WrapDegrees(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;  // fmod of a tiny negative can round up to 360
  return w;
}

Vec3 QuatToEuler(const Quat& q) {
  // In double, so that angles written as whole degrees read back as whole degrees.
  const glm::dquat n = glm::normalize(glm::dquat(q));
  const glm::dvec3 f = n * glm::dvec3(0, 0, 1);
  const glm::dvec3 r = n * glm::dvec3(1, 0, 0);
  const glm::dvec3 u = n * glm::dvec3(0, 1, 0);
  // With R = Ry * Rx * Rz, f.y is -sin(x), and the clamp absorbs rounding past 1. Pitch comes out
  // within 90 degrees of level, so other angles may read back as an equal rotation: (120, 0, 0)
  // gives (60, 180, 180).
  const double x = std::asin(std::clamp(-f.y, -1.0, 1.0));
  double y, z;
  if (std::abs(f.y) < 0.9999999) {
    y = std::atan2(f.x, f.z);
    z = std::atan2(r.y, u.y);
  } else {  // looking straight up or down: yaw and roll share an axis, put it all in yaw
    y = std::atan2(-r.z, r.x);
    z = 0;
  }
  auto wrap = [](double radians) {
    double d = std::fmod(glm::degrees(radians), 360.0);
    if (d < 0) d += 360.0;
    return WrapDegrees(static_cast<float>(d));
  };
  return {wrap(x), wrap(y), wrap(z)};
}

float DeltaAngle(float a, float b) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
  // -20.
  float d = WrapDegrees(b - a);
  return d > 180.0f ? d - 360.0f : d;
}

float AngleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot is dropped; the result lies in 0 to
  // 180.
  const float dot = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(dot));
}

Quat RotateTowards(const Quat& from, const Quat& to, float max_degrees) {
  const float angle = AngleBetween(from, to);
  // The second test also keeps a near-zero angle out of the division below. For 90 degrees and a
  // step of 30, slerp gets 1/3.
  if (angle <= max_degrees || angle < 1e-4f) return to;
  // slerp takes the shortest arc for unit quaternions
  return glm::slerp(glm::normalize(from), glm::normalize(to), max_degrees / angle);
}

// As with std::clamp, lo must not exceed hi.
float Clamp(float value, float lo, float hi) { return std::clamp(value, lo, hi); }
int Clamp(int value, int lo, int hi) { return std::clamp(value, lo, hi); }
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float InverseLerp(float a, float b, float value) {
  // Works for a falling range too: a = 10, b = 0, value = 2.5 gives 0.75.
  return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float max_delta) {
  if (std::abs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float max_delta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  // The zero test matters when max_delta is negative, where d / len would divide by zero.
  if (len <= max_delta || len == 0.0f) return target;
  return current + d / len * max_delta;
}

float Distance(const Vec3& a, const Vec3& b) { return glm::distance(a, b); }

}  // namespace zv

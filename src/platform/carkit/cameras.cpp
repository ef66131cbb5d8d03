#include "platform/carkit/cameras.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace zv {

namespace {

float YawOf(const Quat& q) {
  const Vec3 f = q * kVecForward;
  return glm::degrees(std::atan2(f.x, f.z));
}

Quat LookRotation(const Vec3& from, const Vec3& to) {
  const Vec3 d = to - from;
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  const float pitch = glm::degrees(std::atan2(-d.y, flat));
  return EulerToQuat({pitch, yaw, 0});
}

}  // namespace

Vec3 VehicleCamera::Desired(Quat* rotation) const {
  GameObject* car = target.get();
  if (view_index > 0 && view_index <= view_count()) {
    if (GameObject* p = switch_points[static_cast<size_t>(view_index - 1)].get()) {
      *rotation = p->transform().rotation();
      return p->transform().position();
    }
  }
  const Vec3 at = car->transform().position();
  const Quat heading = EulerToQuat({0, YawOf(car->transform().rotation()), 0});
  const Vec3 eye = at - heading * kVecForward * follow_distance + kVecUp * follow_height;
  *rotation = LookRotation(eye, at + kVecUp * 1.0f);
  return eye;
}

void VehicleCamera::Snap() {
  if (!target) return;
  Quat r;
  const Vec3 p = Desired(&r);
  transform().set_position(p);
  transform().set_rotation(r);
}

void VehicleCamera::LateUpdate() {
  if (!target) return;
  Quat r;
  const Vec3 p = Desired(&r);
  if (view_index != 0) {
    transform().set_position(p);
    transform().set_rotation(r);
    return;
  }
  const float t = 1.0f - std::exp(-follow_sharpness * delta_time());
  const Vec3 eye = Lerp(transform().position(), p, t);
  transform().set_position(eye);
  transform().set_rotation(LookRotation(eye, target->transform().position() + kVecUp * 1.0f));
}

void PlayerCamera::OrbitBy(float yaw_degrees, float pitch_degrees) {
  yaw = WrapDegrees(yaw + yaw_degrees);
  pitch = Clamp(pitch + pitch_degrees, -30.0f, 70.0f);
}

void PlayerCamera::Start() {
  if (GameObject* t = target.get()) yaw = YawOf(t->transform().rotation());
}

void PlayerCamera::Snap() {
  GameObject* t = target.get();
  if (!t) return;
  const Vec3 focus = t->transform().position() + kVecUp * focus_height;
  const Vec3 dir = EulerToQuat({pitch, yaw, 0}) * kVecForward;
  const Vec3 eye = focus - dir * distance;
  transform().set_position(eye);
  transform().set_rotation(LookRotation(eye, focus));
}

void PlayerCamera::LateUpdate() { Snap(); }

}  // namespace zv

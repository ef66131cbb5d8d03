#include "platform/carkit/camera_look.h"

#include <algorithm>
#include <cmath>

#include "platform/carkit/cameras.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_system.h"

namespace zv {

namespace {
constexpr float kWalkingSpeed = 0.5f;    // m/s; slower counts as standing
constexpr float kWalkingTowardUs = 100;  // degrees off the view: walking back toward the camera
}  // namespace

// Fingers that began on no interface element; their movement this frame, in screen pixels
// (y up). `finger_down` says whether one of them still rests on the screen.
Vec2 CameraLook::DragThisFrame(bool* finger_down) const {
  Vec2 drag{0, 0};
  *finger_down = false;
  const UiSystem* ui = engine().service<UiSystem>();
  if (!ui) return drag;
  for (int i = 0; i < ui->touch_count(); ++i) {
    const Touch& t = ui->GetTouch(i);
    if (t.over_ui || t.phase == Touch::Phase::kCanceled) continue;
    drag += t.delta;
    if (t.phase != Touch::Phase::kEnded) *finger_down = true;
  }
  return drag;
}

void CameraLook::Update() {
  const float dt = delta_time();
  bool finger_down = false;
  const Vec2 drag = DragThisFrame(&finger_down);
  const UiSystem* ui = engine().service<UiSystem>();
  const float height = ui ? std::max(ui->screen_size().y, 1.0f) : 1080.0f;
  // Degrees right and up: a drag or a push to the right looks right, upward looks up.
  const Vec2 turn = drag * (drag_degrees / height) + stick * (stick_degrees_per_second * dt);
  const bool held = finger_down || stick != Vec2(0, 0);
  idle_ = (held || turn != Vec2(0, 0)) ? 0.0f : idle_ + dt;

  GameObject* me = gameObject();
  auto* on_foot = me->GetComponent<PlayerCamera>();
  auto* in_car = me->GetComponent<VehicleCamera>();
  if (in_car && in_car->enabled()) {
    LookInCar(*in_car, turn, held, dt);
  } else if (on_foot && on_foot->enabled()) {
    LookOnFoot(*on_foot, turn, dt);
  }
}

void CameraLook::LookOnFoot(PlayerCamera& camera, Vec2 turn, float dt) {
  camera.OrbitBy(turn.x, -turn.y);
  GameObject* target = camera.target.get();
  if (!target || dt <= 0) return;
  const Vec3 at = target->transform().position();
  const Vec3 moved = has_last_target_ ? at - last_target_ : Vec3(0, 0, 0);
  last_target_ = at;
  has_last_target_ = true;
  if (idle_ < ease_delay) return;

  // Behind where the player walks, or faces when standing; never round to the front of a
  // player walking back toward the camera (the view would chase him in circles).
  const bool walking = std::hypot(moved.x, moved.z) / dt > kWalkingSpeed;
  const Vec3 f = target->transform().forward();
  const float heading =
      walking ? glm::degrees(std::atan2(moved.x, moved.z)) : glm::degrees(std::atan2(f.x, f.z));
  const float off = DeltaAngle(camera.yaw, heading);
  if (walking && std::abs(off) > kWalkingTowardUs) return;
  const float ease = 1.0f - std::exp(-2.5f * dt);
  const float cap = ease_degrees_per_second * dt;
  camera.OrbitBy(Clamp(off * ease, -cap, cap),
                 Clamp((rest_pitch - camera.pitch) * ease, -cap, cap));
}

void CameraLook::LookInCar(VehicleCamera& camera, Vec2 turn, bool held, float dt) {
  has_last_target_ = false;
  camera.look_yaw = Clamp(camera.look_yaw + turn.x, -max_car_yaw, max_car_yaw);
  camera.look_pitch = Clamp(camera.look_pitch - turn.y, -max_car_pitch, max_car_pitch);
  if (held) return;
  const float keep = std::exp(-spring * dt);
  camera.look_yaw *= keep;
  camera.look_pitch *= keep;
  if (std::abs(camera.look_yaw) < 0.05f) camera.look_yaw = 0;
  if (std::abs(camera.look_pitch) < 0.05f) camera.look_pitch = 0;
}

}  // namespace zv

// The player's look: a drag on the free part of the screen (a finger or the mouse, begun on
// no interface element) or the game controller's right stick turns the view. On foot it
// orbits the player camera, which eases back behind the walking direction after a moment
// without look input; in the car it turns the follow view about the car, which springs back
// as soon as it is let go. Sits on "Main Camera" beside the two cameras.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zv {

class CameraLook : public Component {
 public:
  static constexpr const char* kTypeName = "CameraLook";

  Vec2 stick{0, 0};                      // the right stick, -1..1 (x right, y up)
  float drag_degrees = 180;              // per screen height dragged across
  float stick_degrees_per_second = 150;  // at the stick's full throw
  float ease_delay = 1.5f;               // seconds without look input before easing back
  float ease_degrees_per_second = 120;   // the fastest the view eases back
  float rest_pitch = 15;                 // the on-foot pitch it eases back to
  float spring = 6;                      // per second: how fast the car's look springs back
  float max_car_yaw = 170, max_car_pitch = 35;

  // Seconds since the last look input.
  float idle_time() const { return idle_; }

  void Update() override;

 private:
  Vec2 DragThisFrame(bool* finger_down) const;
  void LookOnFoot(class PlayerCamera& camera, Vec2 turn, float dt);
  void LookInCar(class VehicleCamera& camera, Vec2 turn, bool held, float dt);

  float idle_ = 1e6f;
  Vec3 last_target_{0, 0, 0};
  bool has_last_target_ = false;
};

}  // namespace zv

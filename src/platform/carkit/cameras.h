// The car kit's two cameras. VehicleCamera follows the car and is enabled exactly while the
// player drives; PlayerCamera follows its target on foot and orbits around it. Both sit on
// the "Main Camera" object and move it in LateUpdate; only the enabled one moves it. Neither
// ends inside a wall: a sphere swept from what it looks at toward where it wants to be pulls
// it in front of the first collider in the way (triggers and the followed body aside).
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv {

class VehicleCamera : public Component {
 public:
  static constexpr const char* kTypeName = "VehicleCamera";
  ObjectRef target;    // the car
  int view_index = 0;  // 0 the follow view; 1..N the switch points
  // Fixed views on or around the car (bonnet, wheel, roadside); view k is switch_points[k-1].
  std::vector<ObjectRef> switch_points;
  float follow_distance = 6.5f;
  float follow_height = 2.3f;
  float follow_sharpness = 5.0f;  // how fast the follow view catches up, per second
  // The player's look in the follow view, degrees: yaw turns the view right about the car,
  // pitch raises the camera over it. The player's look (CameraLook) sets and springs them.
  float look_yaw = 0;
  float look_pitch = 0;
  // The swept sphere's radius; never less than the reach of the near plane's corners.
  float collision_radius = 0.3f;

  int view_count() const { return static_cast<int>(switch_points.size()); }
  // Puts the camera straight at its view, without easing (after a seat or a teleport).
  void Snap();
  void LateUpdate() override;

 private:
  Vec3 Desired(Quat* rotation) const;
  // `eye` moved toward `focus` until nothing stands between them.
  Vec3 PulledIn(const Vec3& focus, const Vec3& eye) const;
};

class PlayerCamera : public Component {
 public:
  static constexpr const char* kTypeName = "PlayerCamera";
  ObjectRef target;  // the character followed on foot
  float distance = 4.5f;
  float focus_height = 1.6f;
  float yaw = 0;     // degrees about the target: the direction the view looks
  float pitch = 15;  // degrees above the horizon, -30..70
  float collision_radius = 0.25f;

  // The orbit input (mouse drag, touch swipe, console): turns the view about the target.
  void OrbitBy(float yaw_degrees, float pitch_degrees);
  void Snap();
  void Start() override;
  void LateUpdate() override;
  // How far the camera stands from the focus now (less than `distance` against a wall).
  float current_distance() const { return current_distance_; }

 private:
  void Place(bool snap);
  float current_distance_ = 0;
};

}  // namespace zv

// Puts a car-kit car together: the body's rigid body and box collider, the four wheel
// colliders as children named "wheel_FRWheelCollider", "wheel_FLWheelCollider",
// "wheel_BRWheelCollider", "wheel_BLWheelCollider", a pivot for each visible wheel
// ("wheel_FR" ...), and the car controller. Scenes add looks and game parts on top.
#pragma once

#include <string>

#include "platform/engine/math.h"
#include "platform/engine/scene.h"

namespace zv {

struct CarBuild {
  std::string name = "car";
  std::string tag = "Vehicle";
  Vec3 position{0, 0, 0};  // of the car's origin (its centre of mass), world
  float yaw = 0;
  float mass = 1300;
  Vec3 body_size{1.8f, 1.1f, 4.4f};
  float body_lift = 0.45f;     // the body box's centre above the origin
  float track_half = 0.78f;    // wheel mounts left and right of the centre line
  float axle_front = 1.35f;    // front axle ahead of the origin
  float axle_back = -1.3f;     // rear axle (negative: behind)
  float mount_height = 0.05f;  // wheel mounts above the origin
  float wheel_radius = 0.34f;
  float suspension_distance = 0.36f;
  int layer = 0;
};

GameObject* BuildCar(Scene& scene, const CarBuild& def, GameObject* parent = nullptr);
// The same on an object that exists (a template's root); its name, position and yaw stay.
void BuildCarOn(GameObject& car, const CarBuild& def);

}  // namespace zv

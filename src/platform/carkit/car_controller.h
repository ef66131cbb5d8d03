// The drivable car: a ray-cast vehicle on the car's rigid body with its four wheel colliders.
// Reads the driver's inputs from the driving bridge or, for traffic, inputs set by code; applies
// engine force limited by grip (traction control), brakes, a handbrake that locks and loosens the
// rear wheels for slides, speed-dependent steering, air drag, downforce and the forward speed
// limit. At rest with no input it holds still on its brakes and sleeps.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class btRaycastVehicle;

namespace zv {

class RigidBody;
class WheelCollider;
struct CarVehicle;

class CarController : public Component {
 public:
  static constexpr const char* kTypeName = "CarController";

  // Kit unit: 60..450 all drivable; tripled by the nitro.
  float engine_power = 150;
  float max_forward_speed_kmh = 180;
  float max_reverse_speed_kmh = 35;
  float max_steer_angle = 34;        // degrees at walking pace
  float high_speed_steer_angle = 7;  // degrees at 180 km/h
  float brake_deceleration = 9;      // m/s^2 on the foot brake
  // True while someone drives with the player's controls; traffic sets it false and calls
  // SetInputs instead. With neither, the car stands on its handbrake.
  bool player_input = true;
  bool ai_input = false;
  uint32_t wheel_layer_mask = 0xffffffffu;

  // Signed speed along the car's forward axis and the speed shown to the player.
  float forward_speed_kmh() const;
  float speed_kmh() const;

  void SetInputs(float throttle, float steer, bool handbrake);
  float throttle() const { return throttle_; }
  float steering() const { return steer_; }
  bool handbrake_on() const { return handbrake_; }
  bool boosting() const { return boost_; }
  int grounded_wheels() const;
  // The Bullet vehicle, for benches that rebuild the same car on raw Bullet; null before
  // Start.
  const btRaycastVehicle* bullet_vehicle() const;

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;
  // A hidden car (one put away for later) is out of the world: its wheels stop acting on it,
  // and shown again it starts from rest with no input.
  void OnActiveAndEnabledChanged() override;
  CarController();
  ~CarController() override;

 private:
  void ReadInputs();
  bool EnsureVehicle();
  void ApplyWheels(float dt);
  void ApplyBodyForces();

  std::unique_ptr<CarVehicle> vehicle_;
  float throttle_ = 0, steer_ = 0, steer_target_ = 0;
  bool handbrake_ = false, boost_ = false;
  float ai_throttle_ = 0, ai_steer_ = 0;
  bool ai_handbrake_ = false;
  bool shown_ = true;  // the object active, as last seen by OnActiveAndEnabledChanged
};

// Forward steps of the steering toward its target per physics step.
inline constexpr float kSteerStepPerFixedStep = 0.07f;

}  // namespace zv

/*
 * Each setter looks its component up on the very object it is given at every call and writes one
 * field there, so callers must pass the object that carries the component, not a parent or child
 * of it.
 */
#include "garage/car_kit_link.h"

#include "platform/carkit/car_controller.h"
#include "platform/carkit/wheel_collider.h"
#include "platform/engine/game_object.h"

namespace zv::game {

void SetEnginePower(GameObject& car, float engine_power) {
  if (auto* controller = car.GetComponent<CarController>()) controller->engine_power = engine_power;
}

void SetForwardSpeedLimit(GameObject& car, float max_forward_speed_kmh) {
  if (auto* controller = car.GetComponent<CarController>()) {
    controller->max_forward_speed_kmh = max_forward_speed_kmh;
  }
}

void SetSuspensionDistance(GameObject& wheel_collider, float travel) {
  if (auto* wheel = wheel_collider.GetComponent<WheelCollider>()) {
    wheel->suspension_distance = travel;
  }
}

}  // namespace zv::game

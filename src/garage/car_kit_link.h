// The car-kit settings the garage changes, in one place: the engine power and forward speed
// limit of a car's controller and the suspension travel of a wheel collider. An object
// without the kit's component is left alone.
#pragma once

namespace zv {
class GameObject;
}

namespace zv::game {

void SetEnginePower(GameObject& car, float engine_power);
void SetForwardSpeedLimit(GameObject& car, float max_forward_speed_kmh);
void SetSuspensionDistance(GameObject& wheel_collider, float travel);

}  // namespace zv::game

/*
 * Once per frame, after the updates, compares the car's motion with its pedal and handbrake and
 * recolours the lamp material when the result changes.
 */
#include "car/brake_lights.h"

#include <cmath>

#include "platform/carkit/car_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"

namespace zv::game {

namespace {
// Below this the car stands: a parked car on its handbrake shows no brake lights.
constexpr float kMovingKmh = 1.0f;
}  // namespace

void BrakeLights::LateUpdate() {
  const auto* car = gameObject()->GetComponent<CarController>();
  if (!car || !lamps) return;
  const float v = car->forward_speed_kmh();
  const bool moving = std::abs(v) > kMovingKmh;
  // Opposite signs mean braking: throttle -0.5 at 40 km/h gives -20, while the same throttle at
  // -10 km/h gives 5, which is plain reversing.
  const bool now = moving && (car->handbrake_on() || car->throttle() * v < 0);
  // The emission is compared too, so a material that starts with another glow is still set on the
  // first frame, when both flags are false.
  if (now == braking && lamps->emission == (now ? bright_emission : dim_emission)) return;
  braking = now;
  lamps->color = now ? bright : dim;
  lamps->emission = now ? bright_emission : dim_emission;
}

const FieldTable* BrakeLights::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(BrakeLights, braking),
      ZV_FIELD(BrakeLights, dim_emission),
      ZV_FIELD(BrakeLights, bright_emission),
  };
  return &kFields;
}

}  // namespace zv::game

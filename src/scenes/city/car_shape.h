// Where things sit on the player's car, in the car's own space (x right, y up, z forward,
// the origin at the centre of mass): the body's looks, the hinged parts and the fittings
// agree on these. The display car in the garage wears the same body in its body's space.
#pragma once

#include "platform/engine/math.h"

namespace zv::city::car_shape {

// A spoiler stands on the boot lid, near its rear edge.
inline constexpr Vec3 kSpoilerMount{0, 0.15f, -1.92f};

}  // namespace zv::city::car_shape

// The shapes of the parts a car can be fitted with (wheels, rear wings), as plain data. The
// renderer turns a shape into a mesh and the interface into a picture, so one description
// gives a part the same look on the car, on show in the street and on a shop tile.
#pragma once

#include "platform/engine/math.h"

namespace zv {

struct WheelShape {
  enum class Spokes { kDisc, kThin, kWide };
  float radius = 0.34f;  // metres
  float width = 0.22f;
  Color rim{0.6f, 0.6f, 0.62f, 1};
  Spokes style = Spokes::kDisc;
  int spokes = 0;  // ignored for a plain disc
};

struct WingShape {
  enum class Kind { kLip, kDucktail, kPostWing };
  Kind kind = Kind::kLip;
  Color colour{0.1f, 0.1f, 0.11f, 1};
  float width = 1.5f;  // across the car, metres
};

}  // namespace zv

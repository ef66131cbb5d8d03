// Sprites the game names for the parts a car can be fitted with, drawn from the parts'
// shapes: a wheel seen from the side, or a car from the side with the wing on its boot.
#pragma once

#include <string>

#include "platform/engine/part_shapes.h"

namespace zv {

// Registering a name again replaces its picture. Game thread only.
void RegisterPartPicture(const std::string& name, const WheelShape& wheel);
void RegisterPartPicture(const std::string& name, const WingShape& wing);

}  // namespace zv

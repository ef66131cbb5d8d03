// No-exit zones: while the car is in one (a bridge, a tunnel), the player may not get out.
#pragma once

#include "platform/engine/component.h"

namespace zv::game {

class Car_noexit_collider_controll : public Component {
 public:
  static constexpr const char* kTypeName = "Car_noexit_collider_controll";
  // Read by the vehicle view: the get-out button shows only while this is true.
  static inline bool outcat_possible = false;
};

}  // namespace zv::game

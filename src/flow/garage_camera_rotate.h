// GarageCameraRotate: the garage view's pivot turns about the world's vertical axis while
// the first finger (or the mouse) swipes: speedModifier degrees per pixel, right and left in
// opposite directions. Other fingers are ignored.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/ui_system.h"

namespace zv::game {

class GarageCameraRotate : public Component {
 public:
  static constexpr const char* kTypeName = "GarageCameraRotate";
  const FieldTable* readable_fields() const override;

  Touch touch;  // the last first-finger touch read
  Quat rotationY{1, 0, 0, 0};
  float speedModifier = 1;

  void Update() override;
};

}  // namespace zv::game

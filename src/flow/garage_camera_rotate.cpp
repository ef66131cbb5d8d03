/*
 * Swings the garage view's pivot sideways, reading one touch per frame and leaving the rotation
 * alone unless that touch moved.
 */
#include "flow/garage_camera_rotate.h"

#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"

namespace zv::game {

void GarageCameraRotate::Update() {
  const UiSystem* ui = engine().service<UiSystem>();
  if (!ui || ui->touch_count() == 0) return;
  touch = ui->GetTouch(0);
  if (touch.phase != Touch::Phase::kMoved) return;
  // With speedModifier 0.5 a 10 pixel delta gives -5 degrees; multiplying from the left turns
  // about the world's up axis.
  rotationY = glm::angleAxis(glm::radians(-touch.delta.x * speedModifier), kVecUp);
  transform().set_rotation(rotationY * transform().rotation());
}

const FieldTable* GarageCameraRotate::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(GarageCameraRotate, speedModifier),
  };
  return &kFields;
}

}  // namespace zv::game

#include "flow/garage_camera_rotate.h"

#include "platform/engine/engine.h"

namespace zv::game {

void GarageCameraRotate::Update() {
  const UiSystem* ui = engine().service<UiSystem>();
  if (!ui || ui->touch_count() == 0) return;
  touch = ui->GetTouch(0);
  if (touch.phase != Touch::Phase::kMoved) return;
  rotationY = glm::angleAxis(glm::radians(-touch.delta.x * speedModifier), kVecUp);
  transform().set_rotation(rotationY * transform().rotation());
}

}  // namespace zv::game

/*
 * One clock, advanced each frame, drives hold, fade and removal; removal does not depend on the
 * image, so an object without one still goes.
 */
#include "flow/blackout_display.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"
#include "platform/engine/scene.h"

namespace zv::game {

void blackout_display::Start() {
  _guiTexture = gameObject()->GetComponent<UiImage>();
  globaltime = 0;
}

void blackout_display::Update() {
  const float dt = delta_time();
  globaltime += dt;
  if (globaltime > kHold) {
    if (UiImage* image = _guiTexture.get()) {
      // From full opacity the fade takes 1 / 0.6, about 1.67 s, so it ends near 1.77 s, before the
      // removal.
      image->color.a = std::clamp(image->color.a - kFadePerSecond * dt, 0.0f, 1.0f);
    }
  }
  if (globaltime > kLife) scene().Destroy(gameObject());
}

const FieldTable* blackout_display::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(blackout_display, globaltime),
  };
  return &kFields;
}

}  // namespace zv::game

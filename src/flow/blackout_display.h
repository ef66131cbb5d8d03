// blackout_display: the fade-in after a scene loads. The full-screen image on the same
// object holds its opacity for 0.1 s, then clears at 0.6 per second; the object removes
// itself 2 s after start.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/ui_elements.h"

namespace zv::game {

class blackout_display : public Component {
 public:
  static constexpr const char* kTypeName = "blackout_display";
  const FieldTable* readable_fields() const override;
  static constexpr float kHold = 0.1f;
  static constexpr float kFadePerSecond = 0.6f;
  static constexpr float kLife = 2.0f;

  Ref<UiImage> _guiTexture;
  float globaltime = 0;

  void Start() override;
  void Update() override;
};

}  // namespace zv::game

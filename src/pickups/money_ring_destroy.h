// money_ring_destroy: the short-lived object a collected pickup leaves behind. It plays the
// pickup sound on its own audio source and removes itself one second later (a kept one
// hides itself instead, for its pickup to show and play again next time).
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace zv::game {

class money_ring_destroy : public Component {
 public:
  static constexpr const char* kTypeName = "money_ring_destroy";
  const FieldTable* readable_fields() const override;
  static constexpr double kLifetime = 1.0;

  std::string money_ring;  // the clip
  bool kept = false;       // hidden, not destroyed, when done

  void Awake() override;
  void Start() override;
  // Plays the sound and removes (or hides) the object a second later.
  void Play();
  void Destroystart();
};

}  // namespace zv::game

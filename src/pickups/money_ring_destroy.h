// money_ring_destroy: the short-lived object a collected pickup leaves behind. It plays the
// pickup sound on its own audio source and removes itself one second later.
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

  void Awake() override;
  void Start() override;
  void Destroystart();
};

}  // namespace zv::game

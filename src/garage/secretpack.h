// secretpack: a hidden pack lying in the city, spinning about its vertical axis. Any
// collider entering it collects it: the garage's pack count goes up and is stored, the pack
// is marked collected for good, and the first, the middle and the last pack of the
// collection raise their prompts; the middle and the last pay a bonus, the last unlocks the
// nitro.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/scene.h"

namespace zv::game {

class secretpack : public Component {
 public:
  static constexpr const char* kTypeName = "secretpack";
  const FieldTable* readable_fields() const override;
  static constexpr float kSpinRate = 50.0f;  // degrees per second
  static constexpr int32_t kBonus = 3000;

  int32_t pack_nomber = 0;
  PrefabRef ring_sound_destroy;
  float rotate_y = 0;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void Collect();
};

}  // namespace zv::game

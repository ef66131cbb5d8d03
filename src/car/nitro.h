// Nitro: the boost unlocked by the full pack collection. Pressing the nitro button triples
// the car controller's engine power and raises its forward speed limit by 30 percent for
// `nitro_maxtimer` seconds (less the last half second), then a reload of
// `nitro_reload_maxtimer` seconds fills the bar before the button comes back.
#pragma once

#include "flow/shared_state.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace zv {
class CarController;
}

namespace zv::game {

class Nitro : public Component, public NitroState {
 public:
  static constexpr const char* kTypeName = "Nitro";
  const FieldTable* readable_fields() const override;

  bool nitro = false;
  float nitro_timer = 0;
  float nitro_maxtimer = 5;
  float nitro_reload_curtimer = 0;
  float nitro_reload_maxtimer = 15;
  float carPowerSaveFloat = 0;
  float carSpeedSaveFloat = 0;
  ObjectRef nitro_button;
  ObjectRef nitro_panel;
  ObjectRef nitro_panel_line;
  ObjectRef nitro_effect_1, nitro_effect_2;
  Ref<AudioSource> nitro_sound;

  void Nitro_begin();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void SetBar(float fraction);
  void SetFlames(bool on);
  CarController* car() const;
};

}  // namespace zv::game

/*
 * Runs the boost as two timers in Update(): nitro_timer falls while the car is boosted, then
 * nitro_reload_curtimer climbs until the button may return. Nitro_begin() saves the car's power
 * and speed limit before scaling them, and the end of the boost writes the saved values back. Both
 * timers draw on the same bar. The unlock key is read once in Start(), so a key stored later goes
 * unnoticed until then.
 */
#include "car/nitro.h"

#include "flow/stored_keys.h"
#include "platform/carkit/car_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"
#include "platform/store/store.h"

namespace zv::game {

namespace {
void SetActive(const ObjectRef& r, bool on) {
  if (GameObject* o = r.get()) o->SetActive(on);
}
}  // namespace

void Nitro::Awake() {
  Expose("Nitro_begin", [this] { Nitro_begin(); });
}

CarController* Nitro::car() const { return gameObject()->GetComponent<CarController>(); }

void Nitro::SetBar(float fraction) {
  if (GameObject* line = nitro_panel_line.get())
    line->transform().set_local_scale({fraction, 1, 1});
}

void Nitro::SetFlames(bool on) {
  SetActive(nitro_effect_1, on);
  SetActive(nitro_effect_2, on);
}

void Nitro::Start() {
  nitro_unlocked = store().HasKey(keys::nitro_unlocked);
  nitro_timer = 0;
  // A full reload timer means ready: the first unlocked Update() adds one frame, passes the limit
  // and stops counting, so there is no opening wait.
  nitro_reload_curtimer = nitro_reload_maxtimer;
  SetFlames(false);
}

void Nitro::Nitro_begin() {
  nitro = true;
  if (CarController* c = car()) {
    // The save must come before the scaling, or the boosted values would be restored as the normal
    // ones.
    carPowerSaveFloat = c->engine_power;
    carSpeedSaveFloat = c->max_forward_speed_kmh;
    c->engine_power *= 3;
    c->max_forward_speed_kmh *= 1.3f;
  }
  nitro_timer = nitro_maxtimer;
  SetFlames(true);
  if (AudioSource* s = nitro_sound.get()) s->Play();
}

void Nitro::Update() {
  if (!nitro_unlocked) {
    SetActive(nitro_button, false);
    SetActive(nitro_panel, false);
    return;
  }
  SetActive(nitro_button, !nitro);
  SetActive(nitro_panel, nitro);
  const float dt = delta_time();
  if (nitro_timer > 0) {
    nitro_timer -= dt;
    SetBar(nitro_timer / nitro_maxtimer);
    // With the default 5 seconds the car is restored after about 4.5. The block repeats each frame
    // until the timer reaches zero, which also holds the reload near zero for that half second.
    if (nitro_timer < 0.5f) {
      nitro_reload_curtimer = 0;
      if (CarController* c = car()) {
        c->engine_power = carPowerSaveFloat;
        c->max_forward_speed_kmh = carSpeedSaveFloat;
      }
      SetFlames(false);
      if (AudioSource* s = nitro_sound.get()) s->Stop();
    }
  }
  if (!(nitro_reload_curtimer > nitro_reload_maxtimer)) {
    nitro_reload_curtimer += dt;
    SetBar(nitro_reload_curtimer / nitro_reload_maxtimer);
    // With a 15 second reload, nitro drops once the timer passes 14.5, and the next frame swaps
    // the panel for the button.
    if (nitro_reload_curtimer > nitro_reload_maxtimer - 0.5f) nitro = false;
  }
}

const FieldTable* Nitro::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(Nitro, nitro_unlocked),        ZV_FIELD(Nitro, nitro),
      ZV_FIELD(Nitro, nitro_timer),           ZV_FIELD(Nitro, nitro_maxtimer),
      ZV_FIELD(Nitro, nitro_reload_curtimer), ZV_FIELD(Nitro, nitro_reload_maxtimer),
      ZV_FIELD(Nitro, carPowerSaveFloat),     ZV_FIELD(Nitro, carSpeedSaveFloat),
  };
  return &kFields;
}

}  // namespace zv::game

/*
 * Restores the garage's saved state when the city starts, then drives what must advance every
 * frame: balance texts, the black fade, the part-found panel, the volume and rent requests. Menu
 * buttons reach the methods through operations exposed by name in Awake. The fade and the panel
 * each work as a flag plus a timer: something sets the flag, and the matching step method counts
 * the time and clears it.
 */
#include "garage/garage_controller.h"

#include <algorithm>
#include <string>

#include "flow/language_default.h"
#include "flow/stored_keys.h"
#include "garage/upgrade_tuning.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"
#include "platform/store/store.h"

namespace zv::game {

namespace {

constexpr float kFadeHold = 0.1f;  // seconds fully black
constexpr float kFadeRate = 1.4f;  // opacity lost per second after the hold
constexpr float kDropPanelTime = 5.0f;

void SetShown(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->SetActive(shown);
}

void SetText(const Ref<UiText>& ref, std::string value) {
  if (UiText* t = ref.get()) t->text = std::move(value);
}

// Changes only the opacity of the black image; showing or hiding the overlay is left to FadeStep.
void SetOverlayColor(const ObjectRef& overlay, float alpha) {
  GameObject* o = overlay.get();
  if (!o) return;
  if (auto* image = o->GetComponent<UiImage>()) image->color = {0, 0, 0, alpha};
}

// Text that is no number, or one too large for an int, gives 0 instead of an exception; digits
// followed by other characters still count, so "2x" gives 2.
int ArgInt(std::string_view arg) {
  try {
    return std::stoi(std::string(arg));
  } catch (...) {
    return 0;
  }
}

}  // namespace

void Garage_controller::Awake() { ExposeOperations(); }

// The names are what callers use to reach these methods, so renaming a string breaks its callers
// even though the code still compiles. Operations that take a number receive it as text and
// convert it with ArgInt.
void Garage_controller::ExposeOperations() {
  Expose("button_garage_enter", [this] { button_garage_enter(); });
  Expose("button_garage_exit", [this] { button_garage_exit(); });
  Expose("button_upgrade_enter", [this] { button_upgrade_enter(); });
  Expose("button_upgrade_exit_to_maingarage", [this] { button_upgrade_exit_to_maingarage(); });
  Expose("button_tuning_enter", [this] { button_tuning_enter(); });
  Expose("button_tuning_exit_to_upgrademenu", [this] { button_tuning_exit_to_upgrademenu(); });
  Expose("button_shop_enter", [this] { button_shop_enter(); });
  Expose("button_shop_exit", [this] { button_shop_exit(); });
  Expose("button_shop_clicksound", [this] { button_shop_clicksound(); });
  Expose("button_shop_change_parts_to_money", [this] { button_shop_change_parts_to_money(); });
  Expose("button_shop_change_money_to_parts", [this] { button_shop_change_money_to_parts(); });
  Expose("button_setting_enter", [this] { button_setting_enter(); });
  Expose("button_setting_exit", [this] { button_setting_exit(); });
  Expose("button_quality", [this](std::string_view a) { button_quality(ArgInt(a)); });
  Expose("button_language", [this](std::string_view a) { button_language(ArgInt(a)); });
  Expose("button_minimap", [this](std::string_view a) { button_minimap(ArgInt(a)); });
  Expose("ChangeVol", [this] { ChangeVol(); });
  Expose("button_privacy_policy", [this] { button_privacy_policy(); });
  Expose("button_upgrade_powerengine", [this] { button_upgrade_powerengine(); });
  Expose("button_upgrade_maxspeed", [this] { button_upgrade_maxspeed(); });
  Expose("BlackOutDisplay", [this] { BlackOutDisplay(); });
  Expose("InsertAllText", [this] { InsertAllText(); });
  Expose("GiveDropToMe", [this](std::string_view a) { GiveDropToMe(ArgInt(a)); });
}

// Puts stored values in place first and calls InsertAllText last, so the texts are written from
// the restored language, balances and levels.
void Garage_controller::Start() {
  language_nomber = LoadOrDefaultLanguage(store(), engine().device().system_language);
  if (UiImage* avatar = avatar_image.get()) avatar->sprite = avatar_man;
  SetText(text_player_name, "Player");
  Load(store());
  secretpack_maxcount = 20;
  // The maximum must be set before this line because it is the upper bound: a stored 25 becomes
  // 20, and with the maximum still at its initial 0 every count would become 0.
  secretpack = std::clamp(store().GetInt(keys::secretpack_save), 0, secretpack_maxcount);
  power_engine_lvl = store().GetInt(keys::power_engine_lvl_save);
  maxspeed_lvl = store().GetInt(keys::maxspeed_lvl_save);
  // HasKey tells a missing setting from a stored 0, so a player who saved volume 0 stays muted
  // while a first run gets 0.7.
  game_quality = store().HasKey(keys::GameQuality) ? store().GetInt(keys::GameQuality) : 1;
  sound_volume =
      store().HasKey(keys::GameSoundVolume) ? store().GetFloat(keys::GameSoundVolume) : 0.7f;

  // The city always starts in the driving view, with the garage camera and its lights off.
  SetShown(main_camera, true);
  SetShown(garage_camera, false);
  garage_active = false;
  SetShown(garage_light, false);
  SetShown(garage_light_lamps, false);
  SetShown(garage_light_ceiling, false);

  panelDropActive_timer = 0;
  SetShown(ui_panel_find_drop, false);
  shop_slot2_give_money = 500;
  SetText(text_shop_slot1_button, "смотреть");
  SetText(text_shop_slot2_button, std::to_string(1));
  SetText(text_shop_slot3_button, std::to_string(kShopPartPrice));

  // Begins the city fully black; the Update calls that follow fade it out.
  BlackOutDisplay();
  InsertAllText();
}

void Garage_controller::Update() {
  const float dt = delta_time();
  // The balances are class-level and can change from elsewhere, so the texts are rewritten each
  // frame instead of on each change.
  SetText(text_money_ingame, std::to_string(moneys));
  SetText(text_gold_parts_ingame, std::to_string(gold_parts));
  FadeStep(dt);
  DropPanelStep(dt);
  if (auto* mixer = engine().service<AudioMixer>()) mixer->set_master_volume(sound_volume);
  if (GameObject* o = ui_settings_sound_slider.get()) {
    // Set without notifying, since this runs every frame and should not pass for the player moving
    // the slider.
    if (auto* slider = o->GetComponent<UiSlider>()) slider->SetValueWithoutNotify(sound_volume);
  }
  StartRequestedRent();
}

void Garage_controller::PlayClick() {
  auto* source = gameObject()->GetComponent<AudioSource>();
  if (!source) return;
  // The clip is set before every Play, so the click sounds even if the source last held another
  // clip.
  source->clip = click_sound;
  source->Play();
}

// Gives null when this object carries no Upgrade_tuning, so callers must check.
Upgrade_tuning* Garage_controller::tuning() const {
  return gameObject()->GetComponent<Upgrade_tuning>();
}

void Garage_controller::Refresh() {
  if (Upgrade_tuning* t = tuning()) t->InsertAllParametrs();
  InsertAllText();
}

// Calling this during a fade restarts it from full black, because both the timer and the opacity
// are reset.
void Garage_controller::BlackOutDisplay() {
  blackout_timer = 0;
  blackout_a = 1;
  SetOverlayColor(blackout_garage, 1);
  SetOverlayColor(blackout_game, 1);
  BlackOutDisplay_action = true;
}

void Garage_controller::FadeStep(float dt) {
  if (!BlackOutDisplay_action) {
    SetShown(blackout_garage, false);
    SetShown(blackout_game, false);
    return;
  }
  SetShown(blackout_garage, true);
  SetShown(blackout_game, true);
  blackout_timer += dt;
  if (blackout_timer > kFadeHold) {
    // The colour is applied before the opacity is lowered, so the final 0 is never drawn; the next
    // frame hides both overlays instead.
    SetOverlayColor(blackout_garage, blackout_a);
    SetOverlayColor(blackout_game, blackout_a);
    blackout_a = std::clamp(blackout_a - kFadeRate * dt, 0.0f, 1.0f);
  }
  if (blackout_a <= 0) BlackOutDisplay_action = false;
}

void Garage_controller::DropPanelStep(float dt) {
  if (!panelDropActive) return;
  SetShown(ui_panel_find_drop, true);
  panelDropActive_timer += dt;
  if (panelDropActive_timer > kDropPanelTime) {
    // Zeroing the timer here gives the next found part its full five seconds.
    panelDropActive_timer = 0;
    SetShown(ui_panel_find_drop, false);
    panelDropActive = false;
  }
}

const FieldTable* Garage_controller::readable_fields() const {
  // Built once on the first call and shared by all instances, so the returned pointer stays valid.
  static const FieldTable kFields = {
      ZV_FIELD(Garage_controller, moneys),
      ZV_FIELD(Garage_controller, gold_parts),
      ZV_FIELD(Garage_controller, secretpack),
      ZV_FIELD(Garage_controller, secretpack_maxcount),
      ZV_FIELD(Garage_controller, game_quality),
      ZV_FIELD(Garage_controller, language_nomber),
      ZV_FIELD(Garage_controller, add_money_forPurchaseHouse1),
      ZV_FIELD(Garage_controller, add_money_forPurchaseHouse2),
      ZV_FIELD(Garage_controller, add_money_forPurchaseHouse3),
      ZV_FIELD(Garage_controller, garage_active),
      ZV_FIELD(Garage_controller, BlackOutDisplay_action),
      ZV_FIELD(Garage_controller, blackout_timer),
      ZV_FIELD(Garage_controller, blackout_a),
      ZV_FIELD(Garage_controller, selector_garage_names),
      ZV_FIELD(Garage_controller, shop_slot2_give_money),
      ZV_FIELD(Garage_controller, sound_volume),
      ZV_FIELD(Garage_controller, power_engine_lvl),
      ZV_FIELD(Garage_controller, maxspeed_lvl),
      ZV_FIELD(Garage_controller, current_cost_money_upgrade_powerengine),
      ZV_FIELD(Garage_controller, current_cost_goldparts_upgrade_powerengine),
      ZV_FIELD(Garage_controller, current_cost_money_upgrade_maxspeed),
      ZV_FIELD(Garage_controller, current_cost_goldparts_upgrade_maxspeed),
      ZV_FIELD(Garage_controller, feature_power_float),
      ZV_FIELD(Garage_controller, feature_speed_float),
      ZV_FIELD(Garage_controller, feature_control_float),
      ZV_FIELD(Garage_controller, panelDropActive),
      ZV_FIELD(Garage_controller, panelDropActive_timer),
      ZV_FIELD(Garage_controller, graphics_preset),
  };
  return &kFields;
}

}  // namespace zv::game

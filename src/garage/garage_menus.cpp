// The garage's menu transitions, the shop's exchange and the settings.
#include "flow/shared_state.h"
#include "flow/stored_keys.h"
#include "garage/garage_controller.h"
#include "garage/upgrade_tuning.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/net/link_service.h"
#include "platform/store/store.h"

namespace zv::game {

namespace {

// An empty reference is skipped, so a scene that lacks one of these objects still gets the rest of
// its transition.
void SetShown(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->SetActive(shown);
}

}  // namespace

// Sets all three text and avatar pairs on every call, so a caller names only the header it wants
// and need not know which one was showing before.
void Garage_controller::SetHeader(Header mode) {
  SetShown(my_garage_text, mode == Header::kGarage);
  SetShown(my_garage_avatar, mode == Header::kGarage);
  SetShown(shop_text, mode == Header::kShop);
  SetShown(shop_avatar, mode == Header::kShop);
  SetShown(setting_text, mode == Header::kSettings);
  SetShown(setting_avatar, mode == Header::kSettings);
}

void Garage_controller::button_garage_enter() {
  PlayClick();
  garage_active = true;
  SetShown(garage_light, true);
  SetShown(garage_light_lamps, true);
  SetShown(garage_light_ceiling, true);
  SetShown(main_camera, false);
  SetShown(garage_camera, true);
  // Chosen before Refresh because the selector decides the menu title and icon in
  // WriteLanguageTexts: 1 is the main garage, 2 the upgrades, 4 the tuning.
  selector_garage_names = 1;
  Refresh();
  BlackOutDisplay();
  SetShown(ui_game, false);
  SetShown(ui_garage, true);
  SetShown(ui_mainpanel, true);
  SetShown(ui_leftfeaturepanel, true);
  // The sub-panels are hidden explicitly, so the garage opens on its main panel whichever panel
  // was showing when it was left.
  SetShown(ui_upgradepanel, false);
  SetShown(ui_tuningpanel, false);
  SetShown(ui_shoppanel, false);
  SetShown(ui_settingpanel, false);
  SetHeader(Header::kGarage);
}

void Garage_controller::button_garage_exit() {
  PlayClick();
  garage_active = false;
  SetShown(main_camera, true);
  SetShown(garage_camera, false);
  BlackOutDisplay();
  SetShown(ui_game, true);
  SetShown(ui_garage, false);
  // Asks for an open prompt window to close through the shared flag; nothing here touches the
  // window itself.
  PromptRequest::close_window_promt = true;
}

void Garage_controller::button_upgrade_enter() {
  PlayClick();
  selector_garage_names = 2;
  Refresh();
  BlackOutDisplay();
  SetShown(ui_mainpanel, false);
  SetShown(ui_leftfeaturepanel, true);
  SetShown(ui_upgradepanel, true);
  SetShown(ui_tuningpanel, false);
}

void Garage_controller::button_upgrade_exit_to_maingarage() {
  PlayClick();
  selector_garage_names = 1;
  Refresh();
  BlackOutDisplay();
  SetShown(ui_mainpanel, true);
  SetShown(ui_leftfeaturepanel, true);
  SetShown(ui_upgradepanel, false);
  SetShown(ui_tuningpanel, false);
}

// Unlike the upgrade menu, tuning also hides the left feature panel, so the way back has to show
// it again.
void Garage_controller::button_tuning_enter() {
  PlayClick();
  selector_garage_names = 4;
  Refresh();
  BlackOutDisplay();
  SetShown(ui_mainpanel, false);
  SetShown(ui_leftfeaturepanel, false);
  SetShown(ui_upgradepanel, false);
  SetShown(ui_tuningpanel, true);
  // Opens tuning on its wheel page, whatever page was chosen on the last visit.
  if (Upgrade_tuning* t = tuning()) t->button_select_menu_changewheels();
}

// Leads back to the upgrade menu, one level up, and not to the main panel; hence selector 2 and
// the same four panel states as button_upgrade_enter.
void Garage_controller::button_tuning_exit_to_upgrademenu() {
  PlayClick();
  selector_garage_names = 2;
  Refresh();
  BlackOutDisplay();
  SetShown(ui_mainpanel, false);
  SetShown(ui_leftfeaturepanel, true);
  SetShown(ui_upgradepanel, true);
  SetShown(ui_tuningpanel, false);
}

// Also the fallback for a purchase or exchange the wallet cannot cover. The panel under the shop
// and the selector stay as they are, so closing the shop returns the player to the same menu.
void Garage_controller::button_shop_enter() {
  PlayClick();
  SetShown(ui_shoppanel, true);
  SetHeader(Header::kShop);
}

void Garage_controller::button_shop_exit() {
  PlayClick();
  SetShown(ui_shoppanel, false);
  SetHeader(Header::kGarage);
}

void Garage_controller::button_shop_clicksound() { PlayClick(); }

void Garage_controller::button_shop_change_parts_to_money() {
  PlayClick();
  // An empty stock of parts leads to the shop panel, before any exchange is tried.
  if (gold_parts <= 0) {
    button_shop_enter();
    return;
  }
  // At the wallet's ceiling the exchange cannot pay in full, so it does not happen.
  if (!Exchange(store(), {0, 1}, {shop_slot2_give_money, 0})) return;
  InsertAllText();
}

void Garage_controller::button_shop_change_money_to_parts() {
  PlayClick();
  if (moneys < kShopPartPrice) {
    button_shop_enter();
    return;
  }
  // Both pairs are money first, then parts: the price in money is given up for one part. When the
  // exchange is refused, the texts are left as they are.
  if (!Exchange(store(), {kShopPartPrice, 0}, {0, 1})) return;
  InsertAllText();
}

void Garage_controller::button_setting_enter() {
  PlayClick();
  SetShown(ui_settingpanel, true);
  // Settings and shop exclude each other, so the shop closes here, and closing the settings does
  // not bring it back.
  SetShown(ui_shoppanel, false);
  SetHeader(Header::kSettings);
}

void Garage_controller::button_setting_exit() {
  PlayClick();
  SetShown(ui_settingpanel, false);
  SetShown(ui_shoppanel, false);
  SetHeader(Header::kGarage);
}

void Garage_controller::button_quality(int qual_int) {
  // Pressing the current choice does nothing: no click sound, no store write, no refresh.
  // ApplyQuality acts only on 1 (high) and 2 (low).
  if (qual_int == game_quality) return;
  PlayClick();
  game_quality = qual_int;
  store().SetInt(keys::GameQuality, game_quality);
  Refresh();
}

void Garage_controller::button_language(int lang_int) {
  // The language is kept and stored as a float. Small whole numbers convert exactly, so comparing
  // with == is reliable for 0 and 1.
  const float lang = static_cast<float>(lang_int);
  if (lang == language_nomber) return;
  PlayClick();
  language_nomber = lang;
  store().SetFloat(keys::language, language_nomber);
  Refresh();
}

void Garage_controller::button_minimap(int heading_up) {
  MinimapView* view = minimap.get();
  // The null test must stay first, since the last test reads the view. Values other than 0 and 1
  // are refused before that test, which would otherwise take 2 for north up.
  if (!view || (heading_up != 0 && heading_up != 1) || view->heading_up == (heading_up == 1)) {
    return;
  }
  PlayClick();
  view->SetHeadingUp(heading_up == 1);
  Refresh();
}

// Stores the volume on each call, with no click and no refresh. Without a slider the previous
// volume stays.
void Garage_controller::ChangeVol() {
  GameObject* o = ui_settings_sound_slider.get();
  auto* slider = o ? o->GetComponent<UiSlider>() : nullptr;
  if (!slider) return;
  sound_volume = slider->value();
  store().SetFloat(keys::GameSoundVolume, sound_volume);
}

void Garage_controller::button_privacy_policy() {
  PlayClick();
  net::LinkService& links = net::LinkService::Of(engine());
  // A link set on the controller takes precedence over the one in the service's settings.
  links.Open(privacy_policy_link.empty() ? links.settings().privacy_policy : privacy_policy_link);
}

}  // namespace zv::game

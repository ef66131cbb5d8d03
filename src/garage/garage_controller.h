// Garage_controller: the wallet and the garage's menus. The wallet is class-level (flow/wallet.h,
// the one place that changes it) and survives reloads of the city; the language selector and the
// rent requests are fields of the one instance on the object named "Garage_controller". It also
// owns the garage view (cameras, lights, panels, header, fades), the shop's exchange, the settings
// (quality, language, volume, privacy policy), the engine upgrades, the refresh of every garage
// text, the part-found panel and the pack counter, and the rent routines of owned houses.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "flow/minimap_view.h"
#include "flow/wallet.h"
#include "garage/tuning_part_looks.h"
#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/ui_elements.h"

namespace zv::game {

class Upgrade_tuning;

class Garage_controller : public Component, public Wallet {
 public:
  static constexpr const char* kTypeName = "Garage_controller";
  const FieldTable* readable_fields() const override;
  static constexpr int kMaxLevel = 6;
  static constexpr int32_t kShopPartPrice = 800;

  float language_nomber = 0;  // 1 Russian, 0 English
  bool add_money_forPurchaseHouse1 = false;
  bool add_money_forPurchaseHouse2 = false;
  bool add_money_forPurchaseHouse3 = false;

  // --- The garage view and its menus (bound in the scene).
  ObjectRef ui_game;
  ObjectRef ui_garage;
  bool garage_active = false;
  ObjectRef garage_light;
  ObjectRef garage_light_lamps;
  ObjectRef garage_light_ceiling;
  ObjectRef ui_mainpanel;
  ObjectRef ui_upgradepanel;
  ObjectRef ui_tuningpanel;
  ObjectRef ui_leftfeaturepanel;
  ObjectRef ui_shoppanel;
  ObjectRef ui_settingpanel;
  ObjectRef ui_settings_sound_slider;  // carries a UiSlider
  ObjectRef my_garage_text, shop_text, setting_text;
  ObjectRef my_garage_avatar, shop_avatar, setting_avatar;
  Ref<UiImage> avatar_image;
  std::string avatar_man = "avatar_man";
  Ref<UiImage> maingarage_image;
  std::string maingarage_icon = "icon_garage";
  std::string upgrademenu_icon = "icon_upgrades";
  std::string tuningmenu_icon = "icon_tuning";
  ObjectRef main_camera;
  ObjectRef garage_camera;
  ObjectRef main_car;
  Ref<UiText> text_money_ingame, text_gold_parts_ingame;
  Ref<UiText> text_money, text_gold_parts;
  Ref<UiText> text_player_name;
  Ref<UiText> text_shop_slot1_button, text_shop_slot2_button, text_shop_slot3_button;
  ObjectRef blackout_garage, blackout_game;  // each with a full-screen UiImage
  bool BlackOutDisplay_action = false;
  float blackout_timer = 0;
  float blackout_a = 0;
  int32_t selector_garage_names = 0;  // 1 main, 2 upgrades, 4 tuning; 0 never opened
  int32_t shop_slot2_give_money = 0;
  float sound_volume = 0.7f;
  std::string click_sound = "click";
  std::string privacy_policy_link;  // from the build's link settings

  // --- Engine upgrades.
  int32_t power_engine_lvl = 0;
  int32_t maxspeed_lvl = 0;
  int32_t current_cost_money_upgrade_powerengine = 0;
  int32_t current_cost_goldparts_upgrade_powerengine = 0;
  int32_t current_cost_money_upgrade_maxspeed = 0;
  int32_t current_cost_goldparts_upgrade_maxspeed = 0;
  float feature_power_float = 0;
  float feature_speed_float = 0;
  float feature_control_float = 0;
  ObjectRef textobj_button_upgrade_power_maxlvl, textobj_button_upgrade_speed_maxlvl;
  ObjectRef buttonpanel_cost_powerupgrade, buttonpanel_cost_speedupgrade;
  // green_powerengine_lvl_1 .. _6 and green_maxspeed_lvl_1 .. _6, first mark at index 0.
  std::array<ObjectRef, kMaxLevel> green_powerengine_lvl;
  std::array<ObjectRef, kMaxLevel> green_maxspeed_lvl;
  ObjectRef feature_power_line, feature_speed_line, feature_control_line;
  Ref<UiText> text_button_upgrade_power_money_cost, text_button_upgrade_power_goldpart_cost;
  Ref<UiText> text_button_upgrade_speed_money_cost, text_button_upgrade_speed_goldpart_cost;
  Ref<UiText> text_feature_power_float, text_feature_speed_float, text_feature_control_float;

  // --- Texts written in the current language by the refresh.
  Ref<UiText> text_menugarage_name, text_menugarage_name_shop, text_menugarage_name_setting;
  Ref<UiText> text_button_back_to_game, text_button_back_to_maingarage,
      text_button_back_to_menuupgrades, text_button_menuupgrades, text_button_menutuning,
      text_button_menushop;
  Ref<UiText> text_feature_power, text_feature_speed, text_feature_control;
  Ref<UiText> text_upgrade_powerengine_name, text_upgrade_maxspeed_name, text_upgrade_tuning_name;
  Ref<UiText> text_button_upgrade_power_maxlvl, text_button_upgrade_speed_maxlvl;
  Ref<UiText> text_shop_slot1_name, text_shop_slot2_name, text_shop_slot3_name,
      text_shop_button_back;
  Ref<UiText> text_quality_graphic, text_button_quality_low, text_button_quality_high;
  Ref<UiText> text_language_game, text_button_language_en, text_button_language_ru;
  // The minimap's turning: north up or with the view.
  Ref<MinimapView> minimap;
  Ref<UiText> text_minimap, text_button_minimap_north, text_button_minimap_heading;
  Ref<UiText> text_sound_volume, text_privacypolicy, text_button_settings_back;
  Ref<UiText> text_drop_unlock;
  Ref<UiText> text_changewheels, text_changecolors, text_changetinted, text_changesuspension,
      text_changespoiler;
  Ref<UiText> text_nitro_complete, text_nitro_unlocked;
  Ref<UiText> text_garage_button;
  // The car-not-found panel's two lines, kept in the current language.
  Ref<UiText> text_near_road1;
  Ref<UiText> text_near_road2;

  // --- Part drops and hidden packs.
  ObjectRef ui_panel_find_drop;
  Ref<UiImage> image_drop_panel;
  // The found part's picture is its shop tile's.
  std::string wheel03sprite = WheelSetLookOf(3).picture, wheel04sprite = WheelSetLookOf(4).picture,
              wheel05sprite = WheelSetLookOf(5).picture, wheel06sprite = WheelSetLookOf(6).picture,
              spoiler02sprite = SpoilerLookOf(2).picture,
              spoiler03sprite = SpoilerLookOf(3).picture;
  bool panelDropActive = false;
  float panelDropActive_timer = 0;
  ObjectRef secretpack_panel;
  ObjectRef secretpack_panel_comlete;
  Ref<UiText> text_count_secretpack;

  // The renderer's preset the quality choice last selected (0: none yet); headless runs
  // have no renderer and keep only this.
  int graphics_preset = 0;

  void Awake() override;
  // Restores the language and the wallet from the store (first frame of the city).
  void Start() override;
  void Update() override;

  // Menus.
  void button_garage_enter();
  void button_garage_exit();
  void button_upgrade_enter();
  void button_upgrade_exit_to_maingarage();
  void button_tuning_enter();
  void button_tuning_exit_to_upgrademenu();
  void button_shop_enter();
  void button_shop_exit();
  void button_shop_clicksound();
  void button_shop_change_parts_to_money();
  void button_shop_change_money_to_parts();
  void button_setting_enter();
  void button_setting_exit();
  // Settings.
  void button_quality(int qual_int);
  void button_language(int lang_int);
  void button_minimap(int heading_up);  // 0 north up, 1 turned with the view
  void ChangeVol();
  void button_privacy_policy();
  // Upgrades.
  void button_upgrade_powerengine();
  void button_upgrade_maxspeed();

  void BlackOutDisplay();
  void InsertAllText();
  void GiveDropToMe(int identifier);

  // Rent of the owned houses, for as long as the scene runs.
  Routine add_moneyH_1();
  Routine add_moneyH_2();
  Routine add_moneyH_3();

 private:
  enum class Header { kGarage, kShop, kSettings };
  void ExposeOperations();
  void PlayClick();
  void SetHeader(Header mode);
  void Refresh();  // the tuning pages, then every garage text
  Upgrade_tuning* tuning() const;
  void FadeStep(float dt);
  void DropPanelStep(float dt);
  void StartRequestedRent();
  // Steps of InsertAllText.
  void WriteWallet();
  void WritePackProgress();
  void ApplyLevelTables();
  void WriteSettingsHighlight();
  void ApplyQuality();
  void WriteLanguageTexts();
};

}  // namespace zv::game

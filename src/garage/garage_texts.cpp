// The garage's words in Russian and English, written in table order by the last step of
// InsertAllText. Only the values 1 (Russian) and 0 (English) write anything.
#include <string>

#include "garage/garage_controller.h"

namespace zv::game {

namespace {

// One text with its two wordings. The text is named by a pointer to member, which lets the table
// be constexpr and hold no controller; WriteLanguageTexts resolves it against its own object. A
// new text needs only a new row with both languages filled in.
struct Word {
  Ref<UiText> Garage_controller::*text;
  const char* ru;
  const char* en;
};

using G = Garage_controller;

// Everything after the menu title, in the order it is written.
constexpr Word kWords[] = {
    {&G::text_menugarage_name_shop, "магазин", "shop"},
    {&G::text_menugarage_name_setting, "настройки", "settings"},
    {&G::text_button_back_to_game, "в игру", "to game"},
    {&G::text_button_back_to_maingarage, "назад", "back"},
    {&G::text_button_back_to_menuupgrades, "назад", "back"},
    {&G::text_button_menuupgrades, "улучшения", "upgrades"},
    {&G::text_button_menutuning, "открыть", "open"},
    {&G::text_button_menushop, "магазин", "shop"},
    {&G::text_feature_power, "мощность", "power"},
    {&G::text_feature_speed, "скорость", "speed"},
    {&G::text_feature_control, "управление", "control"},
    {&G::text_upgrade_powerengine_name, "мощность (", "power ("},
    {&G::text_upgrade_maxspeed_name, "скорость (", "speed ("},
    {&G::text_upgrade_tuning_name, "тюнинг", "tuning"},
    {&G::text_button_upgrade_power_maxlvl, "макс. уровень", "max lvl"},
    {&G::text_button_upgrade_speed_maxlvl, "макс. уровень", "max lvl"},
    {&G::text_shop_slot1_name, "бесплатно", "free"},
    {&G::text_shop_slot2_name, "пункт обмена", "exchange"},
    {&G::text_shop_slot3_name, "пункт обмена", "exchange"},
    {&G::text_shop_button_back, "назад", "back"},
    {&G::text_quality_graphic, "качество графики", "graphics quality"},
    {&G::text_button_quality_low, "низкое", "low"},
    {&G::text_button_quality_high, "высокое", "high"},
    {&G::text_language_game, "язык игры", "language"},
    {&G::text_button_language_en, "английский", "english"},
    {&G::text_button_language_ru, "русский", "russian"},
    {&G::text_minimap, "карта", "map"},
    {&G::text_button_minimap_north, "север вверху", "north up"},
    {&G::text_button_minimap_heading, "по взгляду", "turns with view"},
    {&G::text_sound_volume, "громкость звуков", "volume of sounds"},
    {&G::text_privacypolicy, "политика конфиденциальности", "privacy policy"},
    {&G::text_button_settings_back, "назад", "back"},
    {&G::text_drop_unlock, "разблокировано !", "unlocked !"},
    {&G::text_changewheels, "изменить колеса", "change wheels"},
    {&G::text_changecolors, "изменить цвет", "change color"},
    {&G::text_changetinted, "затонировать", "tinting the glass"},
    {&G::text_changesuspension, "подвеска", "suspension"},
    {&G::text_changespoiler, "спойлер", "spoiler"},
    {&G::text_nitro_complete, "собрано", "complete"},
    {&G::text_nitro_unlocked, "нитро доступно", "nitro unlocked"},
    {&G::text_garage_button, "Гараж", "Garage"},
    {&G::text_near_road1, "Не удалось найти машину", "Failed to find the car"},
    {&G::text_near_road2, "Подойди ближе к дороге", "Come closer to the road"},
};

// Only the selectors that the menu buttons set have a title: 1, 2 and 4. Any other value gives
// null, which the caller takes as a sign to leave title and icon alone.
const char* MenuTitle(int32_t selector, bool russian) {
  switch (selector) {
    case 1:
      return russian ? "мой гараж" : "my garage";
    case 2:
      return russian ? "улучшения" : "upgrades";
    case 4:
      return russian ? "тюнинг" : "tuning";
    default:
      return nullptr;
  }
}

}  // namespace

void Garage_controller::WriteLanguageTexts() {
  const bool russian = language_nomber == 1;
  // For any other language value nothing is written, so the texts keep whatever they last showed,
  // including the levels in the upgrade names.
  if (!russian && language_nomber != 0) return;

  // The icon is changed inside this check on purpose: a title exists only for selectors 1, 2 and
  // 4, so the last branch of the choice below can stand for tuning without testing for 4.
  if (const char* title = MenuTitle(selector_garage_names, russian)) {
    if (UiText* t = text_menugarage_name.get()) t->text = title;
    if (UiImage* icon = maingarage_image.get()) {
      icon->sprite = selector_garage_names == 1   ? maingarage_icon
                     : selector_garage_names == 2 ? upgrademenu_icon
                                                  : tuningmenu_icon;
    }
  }
  // Each text is replaced whole, not extended. That matters for the two upgrade names, whose table
  // words end in an open bracket: the loop resets them to that stem before the level is added
  // again.
  for (const Word& w : kWords) {
    if (UiText* t = (this->*w.text).get()) t->text = russian ? w.ru : w.en;
  }
  // The upgrade names carry their (clamped) level in brackets.
  if (UiText* t = text_upgrade_powerengine_name.get()) {
    // With level 3 the loop has left "power (" and this makes it "power (3)". On the next refresh
    // the loop starts over from "power (", so levels do not pile up. Moving this ahead of the loop
    // would lose the number.
    t->text += std::to_string(power_engine_lvl) + ")";
  }
  // The speed name is completed the same way, with its own level.
  if (UiText* t = text_upgrade_maxspeed_name.get()) t->text += std::to_string(maxspeed_lvl) + ")";
}

}  // namespace zv::game

// The garage's words in two languages and the number formats.
#include <gtest/gtest.h>

#include <map>

#include "garage_world.h"

namespace zv::game::testing {
namespace {

// Maps the name of a label in the scene to its Russian and then its English text. The menu title
// is left out because it changes with the open menu, and so is the slot 1 button, whose word stays
// the same. The two "(0)" entries hold only at upgrade level 0, which an empty store gives.
const std::map<std::string, std::pair<std::string, std::string>> kWords = {
    {"text_menugarage_name_shop", {"магазин", "shop"}},
    {"text_menugarage_name_setting", {"настройки", "settings"}},
    {"text_button_back_to_game", {"в игру", "to game"}},
    {"text_button_back_to_maingarage", {"назад", "back"}},
    {"text_button_back_to_menuupgrades", {"назад", "back"}},
    {"text_button_menuupgrades", {"улучшения", "upgrades"}},
    {"text_button_menutuning", {"открыть", "open"}},
    {"text_button_menushop", {"магазин", "shop"}},
    {"text_feature_power", {"мощность", "power"}},
    {"text_feature_speed", {"скорость", "speed"}},
    {"text_feature_control", {"управление", "control"}},
    {"text_upgrade_powerengine_name", {"мощность (0)", "power (0)"}},
    {"text_upgrade_maxspeed_name", {"скорость (0)", "speed (0)"}},
    {"text_upgrade_tuning_name", {"тюнинг", "tuning"}},
    {"text_button_upgrade_power_maxlvl", {"макс. уровень", "max lvl"}},
    {"text_button_upgrade_speed_maxlvl", {"макс. уровень", "max lvl"}},
    {"text_shop_slot1_name", {"бесплатно", "free"}},
    {"text_shop_slot2_name", {"пункт обмена", "exchange"}},
    {"text_shop_slot3_name", {"пункт обмена", "exchange"}},
    {"text_shop_button_back", {"назад", "back"}},
    {"text_quality_graphic", {"качество графики", "graphics quality"}},
    {"text_button_quality_low", {"низкое", "low"}},
    {"text_button_quality_high", {"высокое", "high"}},
    {"text_language_game", {"язык игры", "language"}},
    {"text_button_language_en", {"английский", "english"}},
    {"text_button_language_ru", {"русский", "russian"}},
    {"text_sound_volume", {"громкость звуков", "volume of sounds"}},
    {"text_privacypolicy", {"политика конфиденциальности", "privacy policy"}},
    {"text_button_settings_back", {"назад", "back"}},
    {"text_drop_unlock", {"разблокировано !", "unlocked !"}},
    {"text_change_wheels", {"изменить колеса", "change wheels"}},
    {"text_change_color", {"изменить цвет", "change color"}},
    {"text_change_tinted", {"затонировать", "tinting the glass"}},
    {"text_change_suspens", {"подвеска", "suspension"}},
    {"text_change_spoiler", {"спойлер", "spoiler"}},
    {"text_nitro_complete", {"собрано", "complete"}},
    {"text_nitro_unlocked", {"нитро доступно", "nitro unlocked"}},
    {"text_garage_button", {"Гараж", "Garage"}},
    {"text_near_road1", {"Не удалось найти машину", "Failed to find the car"}},
    {"text_near_road2", {"Подойди ближе к дороге", "Come closer to the road"}},
    {"text_nospoiler_select", {"убрать", "demount"}},
};

TEST(GarageTexts, OneLanguageSwitchRewritesEveryWord) {
  GarageWorld w;
  // The device language is en, so the stored 1 also shows that a saved choice wins over the
  // device.
  w.store->SetFloat("language", 1);
  GarageRun& r = w.Start();
  r.OpenGarage(2);
  EXPECT_EQ(r.Text("text_menugarage_name"), "улучшения");
  // Text does not ask whether a label is visible, so words in closed panels are compared too and
  // no menu has to be opened for them.
  for (const auto& [name, words] : kWords) EXPECT_EQ(r.Text(name), words.first) << name;
  r.Click("button_setting_enter");
  ASSERT_TRUE(r.Click("button_language_en"));
  EXPECT_EQ(w.store->GetFloat("language"), 0.0f);
  // The settings were opened from the upgrades menu, and the title must still name that menu after
  // the switch, now in English.
  EXPECT_EQ(r.Text("text_menugarage_name"), "upgrades");
  for (const auto& [name, words] : kWords) EXPECT_EQ(r.Text(name), words.second) << name;
  EXPECT_EQ(r.Text("text_shop_slot1_button"), "смотреть");
}

TEST(GarageTexts, BeforeTheGarageOpensTheTitleKeepsItsSceneText) {
  GarageWorld w;
  w.store->SetFloat("language", 1);
  GarageRun& r = w.Start();
  // The selector is 0 until the garage is first opened, and no title is written for 0. The English
  // scene text therefore stays although the language is Russian, while ordinary labels are already
  // translated.
  EXPECT_EQ(r.garage().selector_garage_names, 0);
  EXPECT_EQ(r.Text("text_menugarage_name"), "my garage");
  EXPECT_EQ(r.Text("text_button_back_to_game"), "в игру");
}

TEST(GarageTexts, ALanguageOfOneHalfWritesNoGarageWordButTuningTakesEnglish) {
  GarageWorld w;
  w.store->SetFloat("language", 1);
  GarageRun& r = w.Start();
  r.OpenGarage(2);
  // One half equals neither 0 nor 1, the two values the language settings use. The garage's
  // refresh then matches no language and leaves the Russian words, while the tuning refresh falls
  // through to English.
  r.garage().language_nomber = 0.5f;
  r.garage().InsertAllText();
  r.tuning().InsertAllParametrs();
  EXPECT_EQ(r.Text("text_menugarage_name"), "улучшения");
  EXPECT_EQ(r.Text("text_button_menushop"), "магазин");
  // This label is written by the tuning refresh, so it turns English while the garage's words
  // above stay Russian.
  EXPECT_EQ(r.Text("text_nospoiler_select"), "demount");
  EXPECT_EQ(r.tuning().select_text_multilang, r.tuning().select_text_eng);
}

TEST(GarageTexts, NumbersArePlainAndTheCounterHasNoSpaces) {
  GarageWorld w;
  w.store->SetInt("moneys_save", 1234567);
  w.store->SetInt("secretpack_save", 7);
  GarageRun& r = w.Start();
  // The money has no thousands separators. The pack counter joins the count to the maximum of 20
  // with a bare slash.
  EXPECT_EQ(r.Text("text_money"), "1234567");
  EXPECT_EQ(r.Text("text_count_secretpack"), "7/20");
  // The in-game money label is read after one more frame, unlike the garage labels above, which
  // are filled by the end of the start.
  r.Step();
  EXPECT_EQ(r.Text("text_money_ingame"), "1234567");
  // This is the power shown at level 0. The scale ends at 10.0 on the top level.
  EXPECT_EQ(r.Text("text_feature_power_float"), "1.5");
}

}  // namespace
}  // namespace zv::game::testing

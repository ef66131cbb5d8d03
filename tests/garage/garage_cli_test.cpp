// The garage driven through the game's console in a headless run, as a tester would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Runs the game as a separate process, waits for it to end and returns all it printed, with error
// lines mixed in through 2>&1. The directory goes in single quotes and the commands in double
// quotes, so neither may contain its own kind of quote. If the process can't be started the result
// is empty, and the searches in the tests then fail.
std::string RunGame(const std::string& data_dir, const std::string& commands) {
  const std::string cmd = std::string(ZV_GAME_BINARY) + " --headless --data-dir '" + data_dir +
                          "' -c \"" + commands + "\" 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  return out;
}

TEST(GarageConsole, BuysAnUpgradeThroughTheButtonsAndKeepsItAfterARestart) {
  // The process id keeps runs at the same time apart.
  const auto dir =
      std::filesystem::temp_directory_path() / ("zv_garage_cli_" + std::to_string(::getpid()));
  // A store left in this directory would bring its own balance and upgrades into the run, so it is
  // cleared first.
  std::filesystem::remove_all(dir);
  // The wallet is restored when the city starts, so the city is loaded again after the writes.
  const std::string out = RunGame(
      dir.string(),
      "store set moneys_save int 700; store set goldparts_save int 1; store set language float 0; "
      "scene 2; wait 0.1; active ui_garage; click button_garage_enter; text text_menugarage_name; "
      "click button_upgrade_enter; "
      "click button_upgrade_powerengine; text text_upgrade_powerengine_name; text text_money; "
      "active green_powerengine_lvl_1; click button_setting_enter; click button_language_ru; "
      "text text_upgrade_powerengine_name; quit");
  EXPECT_NE(out.find("ui_garage = false"), std::string::npos) << out;
  EXPECT_NE(out.find("text_menugarage_name = my garage"), std::string::npos) << out;
  EXPECT_NE(out.find("text_upgrade_powerengine_name = power (1)"), std::string::npos) << out;
  EXPECT_NE(out.find("text_money = 100"), std::string::npos) << out;
  EXPECT_NE(out.find("green_powerengine_lvl_1 = true"), std::string::npos) << out;
  EXPECT_NE(out.find("text_upgrade_powerengine_name = мощность (1)"), std::string::npos) << out;
  // A second process on the same directory has nothing in memory from the first, so both values
  // must come from what was saved.
  const std::string after =
      RunGame(dir.string(), "store get power_engine_lvl_save; store get language; quit");
  EXPECT_NE(after.find("power_engine_lvl_save = 1"), std::string::npos) << after;
  EXPECT_NE(after.find("language = 1"), std::string::npos) << after;
  std::filesystem::remove_all(dir);
}

// The volume slider is set by a tap at a point of its track and read back as text; the
// setting outlives a restart. With the shop open over the main garage, its buttons take no
// clicks.
TEST(GarageConsole, VolumeSliderIsSetAndReadAndTheShopBlocksTheGarageBeneath) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("zv_garage_vol_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // With the shop open, the upgrade panel is asked about before the click on its button; the click
  // itself is covered by the error line, which names the panel lying on top.
  const std::string out =
      RunGame(dir.string(),
              "scene 2; click button_garage_enter; click button_setting_enter; "
              "click ui_settings_sound_slider 0.25; text ui_settings_sound_slider; "
              "store get GameSoundVolume; click button_setting_exit; click button_shop_enter; "
              "active ui_upgradepanel; click button_upgrade_enter; quit");
  EXPECT_NE(out.find("ui_settings_sound_slider = 0.25"), std::string::npos) << out;
  EXPECT_NE(out.find("GameSoundVolume = 0.25"), std::string::npos) << out;
  EXPECT_NE(out.find("ui_upgradepanel = false"), std::string::npos) << out;
  EXPECT_NE(out.find("error: 'button_upgrade_enter' is under 'ui_shoppanel'"), std::string::npos)
      << out;
  // The slider is read before anything sets it, so 0.25 can only be the saved setting. The value 2
  // lies outside 0 to 1 and must be refused with a message.
  const std::string after = RunGame(dir.string(),
                                    "scene 2; click button_garage_enter; "
                                    "click button_setting_enter; text ui_settings_sound_slider; "
                                    "click ui_settings_sound_slider 2; quit");
  EXPECT_NE(after.find("ui_settings_sound_slider = 0.25"), std::string::npos) << after;
  EXPECT_NE(after.find("error: a slider takes a value from 0 to 1, got '2'"), std::string::npos)
      << after;
  // The checks above are EXPECTs, which do not stop the test, so the directory is removed even
  // when one fails.
  std::filesystem::remove_all(dir);
}

}  // namespace

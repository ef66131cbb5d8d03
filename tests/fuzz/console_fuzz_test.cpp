// A seeded run of a few thousand console commands as a tester would type them: every command
// with words drawn from object and control names, numbers at and past every bound, NaN and
// the infinities, quotes, control characters and long text. The game must stay up (CI runs
// this under AddressSanitizer and UBSan too), every refusal is one clean "error:" line, and
// the player and the car end at finite places.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/run_loops.h"
#include "platform/engine/game_object.h"
#include "scenes/game_scenes.h"
#include "support/test_engine.h"

namespace zv {
namespace {

constexpr int kCommands = 3000;
constexpr int kCommandsPerFrame = 10;
constexpr int kCity = 2;

const std::vector<std::string> kNumbers = {
    "0",      "1",          "-1",         "2",           "0.5",       "3",
    "1e6",    "-1e6",       "1e7",        "1e30",        "-1e30",     "1e300",
    "nan",    "-nan",       "inf",        "-inf",        "1.9",       "-0",
    "1e-310", "2147483647", "2147483648", "-2147483649", "0x10",      "+5",
    "3e38",   "4e38",       "",           "36001",       "100000000", "9999999999999999999999"};

const std::vector<std::string> kTexts = {"\"two words\"",
                                         "\"unterminated",
                                         "a;b",
                                         "%s%n{}",
                                         "Ёжик",
                                         "\x1b[2J",
                                         "tab\there",
                                         "\"\"",
                                         "int",
                                         "float",
                                         "string",
                                         "bogus",
                                         std::string(300, 'x'),
                                         "Garage_controller.moneys",
                                         "main_game_car/none",
                                         "..",
                                         "/"};

const std::vector<std::string> kStoreVerbs = {"get", "has", "set", "dump", "clear", "nope"};

const std::vector<std::string> kStoreKeys = {"moneys_save",
                                             "maincar_posX",
                                             "player_posY",
                                             "player_incar",
                                             "playername_save",
                                             "language",
                                             "k"};

class Fuzzer {
 public:
  Fuzzer(testing::TestEngine& t, uint32_t seed) : t_(t), rng_(seed) {
    for (const std::string& usage : t.engine.console().Usages()) {
      const std::string name = usage.substr(0, usage.find(' '));
      if (name != "quit") commands_.push_back(name);
    }
    for (GameObject* o : t.scene().objects()) objects_.push_back(t.scene().ConsoleName(*o));
    controls_ = t.engine.input().ControlNames();
    for (const char* key : {"w", "a", "space", "left shift", "nokey"}) controls_.push_back(key);
  }

  std::string Command() {
    const std::string& name = Pick(commands_);
    std::string line = name;
    if (name == "store" && Chance(90)) {
      const std::string& verb = Pick(kStoreVerbs);
      line += " " + verb + " " + Pick(kStoreKeys);
      if (verb == "set") line += " " + Pick(kTexts.begin() + 8, kTexts.begin() + 12) + " " + Word();
      return line;
    }
    // A scene load builds a whole scene: a few of them, the rest are refused numbers.
    if (name == "scene" && Chance(10)) return line + " " + std::to_string(rng_() % 4);
    const int words = static_cast<int>(rng_() % 6);
    for (int i = 0; i < words; ++i) line += " " + Word();
    return line;
  }

 private:
  std::string Word() {
    switch (rng_() % 5) {
      case 0:
        return objects_.empty() ? "x" : Quoted(Pick(objects_));
      case 1:
        return Pick(controls_);
      case 2:
      case 3:
        return Pick(kNumbers);
      default:
        return Pick(kTexts);
    }
  }
  static std::string Quoted(const std::string& name) {
    return name.find(' ') == std::string::npos ? name : "\"" + name + "\"";
  }
  bool Chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }
  template <class V>
  const std::string& Pick(const V& v) {
    return v[rng_() % v.size()];
  }
  template <class It>
  const std::string& Pick(It first, It last) {
    return *(first + static_cast<long>(rng_() % static_cast<uint32_t>(last - first)));
  }

  testing::TestEngine& t_;
  std::mt19937 rng_;
  std::vector<std::string> commands_;
  std::vector<std::string> objects_;
  std::vector<std::string> controls_;
};

bool Finite(const Vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

TEST(ConsoleFuzzTest, SeededCommandsNeverBreakTheGame) {
  testing::TestEngine t(7);
  app::AppOptions options;
  options.headless = true;
  app::InstallServices(t.engine, options);
  scenes::RegisterGameScenes(t.engine);
  int refused = 0, answered = 0;
  std::string bad_error;
  t.engine.console().set_output([&](std::string_view) { ++answered; });
  t.engine.console().set_error_output([&](std::string_view s) {
    ++refused;
    if (s.rfind("error: ", 0) != 0 && bad_error.empty()) bad_error = std::string(s);
  });
  ASSERT_TRUE(t.engine.LoadSceneNow(kCity));
  t.Step();

  Fuzzer fuzz(t, 20261224);
  for (int i = 0; i < kCommands; ++i) {
    const std::string line = fuzz.Command();
    SCOPED_TRACE(line);
    t.engine.console().Execute(line, /*interactive=*/true);
    if (i % kCommandsPerFrame == 0) t.Step();
  }
  EXPECT_TRUE(bad_error.empty()) << bad_error;
  EXPECT_GT(refused, kCommands / 10);  // the words do reach the checks
  EXPECT_GT(answered, kCommands / 20);

  // Back in the city, whatever the store now holds: after a position pass the player and the
  // car stand at finite places, and the console still answers.
  ASSERT_TRUE(t.engine.LoadScene(kCity));
  t.Run(2.6);  // one position pass
  GameObject* car = t.scene().Find("main_game_car");
  GameObject* player = t.scene().Find("main_character_man");
  ASSERT_NE(car, nullptr);
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(Finite(car->transform().position()));
  EXPECT_TRUE(Finite(player->transform().position()));
  const int before = answered;
  t.engine.console().Execute("pos main_game_car", true);
  EXPECT_EQ(answered, before + 1);
}

}  // namespace
}  // namespace zv

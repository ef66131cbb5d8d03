// The player's name as dialogues show it: as typed when it is sound, safe when the store
// holds something the name field could never have produced.
#include "flow/player_name.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace zv::game {
namespace {

TEST(PlayerNameTest, ASoundNameIsShownAsTypedAndADamagedOneSafely) {
  struct Case {
    std::string stored;
    std::string shown;
  };
  const Case cases[] = {
      {"Зоя Ш", "Зоя Ш"},
      {"%s{}<b>\"'", "%s{}<b>\"'"},
      {"Александра-Мария", "Александра-Мария"},  // 16, the field's limit
      {"Александра-Мария Петрова-Водкина", "Александра-Мария..."},
      {std::string(100000, 'x'), std::string(16, 'x') + "..."},
      {"Bad\xff\xfe", "Bad\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownPlayerName(c.stored), c.shown);
}

TEST(PlayerNameTest, ReadingTheNameNeverChangesTheStore) {
  testing::TestEngine t;
  const std::string damaged = "\xc3(" + std::string(500, 'n');
  t.store.SetString("playername_save", damaged);
  EXPECT_EQ(LoadPlayerName(t.store), "\xEF\xBF\xBD(" + std::string(14, 'n') + "...");
  EXPECT_EQ(t.store.GetString("playername_save"), damaged);
  EXPECT_EQ(LoadPlayerName(t.store), LoadPlayerName(t.store));
}

}  // namespace
}  // namespace zv::game

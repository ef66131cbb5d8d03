/*
 * Covers how the interface language is chosen, as a float: 1 for Russian, 0 for English. The
 * device's language code decides only while the store has no "language" key; once the key exists,
 * its value wins. LoadOrDefaultLanguage writes its answer to the store, while StartLanguage gives
 * the same kind of answer and leaves the store alone.
 */
#include "flow/language_default.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/store/store.h"

namespace zv::game {
namespace {

TEST(LanguageDefault, RussianForItsReadersEnglishOtherwise) {
  // A region suffix does not matter, so "uk_UA.UTF-8" counts as "uk"; the empty code and the lone
  // "r" fall to English.
  const std::pair<const char*, float> cases[] = {
      {"ru", 1}, {"be", 1}, {"ro", 1}, {"uk", 1}, {"uk_UA.UTF-8", 1},
      {"de", 0}, {"en", 0}, {"", 0},   {"r", 0}};
  for (auto [code, expected] : cases) EXPECT_EQ(LanguageForSystem(code), expected) << code;
}

TEST(LanguageDefault, WrittenOnceThenTheStoredChoiceWins) {
  Log log;
  log.SilenceStderr();
  auto store = Store::OpenInMemory(log);
  EXPECT_EQ(LoadOrDefaultLanguage(*store, "uk"), 1.0f);
  EXPECT_TRUE(store->HasKey("language"));
  store->SetFloat("language", 0);  // the player switched to English
  EXPECT_EQ(LoadOrDefaultLanguage(*store, "uk"), 0.0f);
  store->DeleteAll();  // a new game: the device language decides again
  EXPECT_EQ(LoadOrDefaultLanguage(*store, "uk"), 1.0f);
}

TEST(LanguageDefault, TheStartLanguageIsReadWithoutWriting) {
  Log log;
  log.SilenceStderr();
  auto store = Store::OpenInMemory(log);
  EXPECT_EQ(StartLanguage(*store, "ru"), 1.0f);
  EXPECT_EQ(StartLanguage(*store, "en"), 0.0f);
  EXPECT_FALSE(store->HasKey("language"));  // the garage writes it on its first frame
  store->SetFloat("language", 0);
  EXPECT_EQ(StartLanguage(*store, "ru"), 0.0f);
}

}  // namespace
}  // namespace zv::game

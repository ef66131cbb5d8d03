// Typing into a text field as a player does: a tap focuses it, typed and pasted text is
// committed through the field's rules, an input method's composition shows until committed,
// and UTF-8 is counted and cleaned by characters.
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8_text.h"
#include "support/test_engine.h"

namespace zv {
namespace {

struct TextInputTest : ::testing::Test {
  void SetUp() override {
    ui = t.engine.AddService<UiSystem>(t.engine);
    t.Load([this](Scene& s) {
      GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<UiRect>()->size = {1920, 1080};
      GameObject* o = s.CreateObject("name_field", canvas);
      auto* rect = o->AddComponent<UiRect>();
      rect->size = {600, 100};
      field = o->AddComponent<UiInputField>();
      field->character_limit = 8;
    });
    ui->Layout(1920, 1080);
  }
  void Focus() {
    ui->FingerDown(1, {960, 540});
    ui->FingerUp(1, {960, 540});
  }

  testing::TestEngine t;
  UiSystem* ui = nullptr;
  UiInputField* field = nullptr;
};

TEST_F(TextInputTest, TypingReachesOnlyAFocusedFieldWithinItsLimit) {
  ui->TypeText("lost");
  EXPECT_EQ(field->text(), "");
  Focus();
  ASSERT_EQ(ui->focused_field(), field);
  Vec2 min, max;
  ASSERT_TRUE(ui->FocusedFieldRect(min, max));
  EXPECT_NEAR(max.x - min.x, 600, 1);
  ui->TypeText("Вас");
  ui->TypeText("я");
  EXPECT_EQ(field->text(), "Вася");
  ui->TypeText(" Pupkin the Great");  // pasted: cut at 8 characters
  EXPECT_EQ(field->text(), "Вася Pup");
  ui->Backspace();
  ui->Backspace();
  EXPECT_EQ(field->text(), "Вася P");
  ui->TypeText("a\r\nb\tc");  // a pasted line break and tab never enter the field
  EXPECT_EQ(field->text(), "Вася Pab");
}

TEST_F(TextInputTest, AnInputMethodsCompositionShowsUntilCommitted) {
  Focus();
  ui->TypeText("Ke");
  ui->Compose("ん");
  EXPECT_EQ(field->text(), "Ke");
  EXPECT_EQ(field->composition, "ん");
  ui->Compose("\x1bにほ");
  EXPECT_EQ(field->composition, "にほ");
  ui->TypeText("日本");
  EXPECT_EQ(field->text(), "Ke日本");
  EXPECT_EQ(field->composition, "");
  ui->Compose("x");
  ui->FingerDown(2, {10, 10});  // a tap elsewhere ends the typing and drops the composition
  EXPECT_EQ(ui->focused_field(), nullptr);
  EXPECT_EQ(field->composition, "");
}

TEST(Utf8TextTest, CountsCleansAndShowsByCharacters) {
  struct Case {
    const char* in;
    int count;
    const char* field;  // FieldText with no limit
    const char* shown;  // Displayable
  };
  const Case cases[] = {
      {"Kos", 3, "Kos", "Kos"},
      {"Зоя", 3, "Зоя", "Зоя"},
      {"a\xff"
       "b",
       3, "ab",
       "a\xEF\xBF\xBD"
       "b"},                                                            // a stray byte
      {"\xd0", 1, "", "\xEF\xBF\xBD"},                                  // a cut sequence
      {"\xc0\xaf", 2, "", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong '/'
      {"\xed\xa0\x80", 3, "", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"tab\there\x7f", 9, "tabhere", "tab\there\x7f"},
      {"😀!", 2, "😀!", "😀!"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::CountCodePoints(c.in), c.count) << c.in;
    EXPECT_EQ(utf8::FieldText(c.in, 0), c.field) << c.in;
    EXPECT_EQ(utf8::Displayable(c.in), c.shown) << c.in;
  }
  EXPECT_EQ(utf8::FieldText("Александр", 4), "Алек");
}

}  // namespace
}  // namespace zv

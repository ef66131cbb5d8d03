// `get OBJECT Component.field` and `get OBJECT`: the public fields a component lists, read
// without a screen.
#include "platform/engine/readable_fields.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/engine/game_object.h"
#include "support/test_engine.h"

namespace zv {
namespace {

// The gap in the values matters: on prints as 2, its number, and not as 1, its position.
enum class Mode { off = 0, on = 2 };

// Holds one field of each kind that get can print, including a static member, an unset handle and
// an array. The order in the table is the order in which they are listed.
class Gauge : public Component {
 public:
  static constexpr const char* kTypeName = "Gauge";
  static inline int32_t shared_count = 0;
  float timer = 0;
  int32_t talk_mode = 3;
  bool action = false;
  std::string label = "two words";
  Vec3 where{1.5f, -2, 3.25f};
  ObjectRef target;
  ObjectRef nobody;
  Mode mode = Mode::on;
  std::array<bool, 3> flags{true, false, true};
  void Update() override { timer += delta_time(); }
  const FieldTable* readable_fields() const override {
    // Built on the first call and shared by all Gauge objects, so the pointer returned stays
    // valid. A field left out of this table cannot be read by get.
    static const FieldTable kFields = {
        ZV_FIELD(Gauge, shared_count), ZV_FIELD(Gauge, timer),  ZV_FIELD(Gauge, talk_mode),
        ZV_FIELD(Gauge, action),       ZV_FIELD(Gauge, label),  ZV_FIELD(Gauge, where),
        ZV_FIELD(Gauge, target),       ZV_FIELD(Gauge, nobody), ZV_FIELD(Gauge, mode),
        ZV_FIELD(Gauge, flags),
    };
    return &kFields;
  }
};

// Does not override readable_fields, so it stands for components that have nothing to show.
class Silent : public Component {
 public:
  static constexpr const char* kTypeName = "Silent";
};

class GetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.engine.console().set_output([this](std::string_view s) { out.emplace_back(s); });
    t.engine.console().set_error_output([this](std::string_view s) { err.emplace_back(s); });
    t.Load([this](Scene& s) {
      GameObject* o = s.CreateObject("meter");
      // Kept so that a test can change fields directly between loading and reading. The nobody
      // handle stays unset, to be printed as none.
      gauge = o->AddComponent<Gauge>();
      o->AddComponent<Silent>();
      gauge->target = s.CreateObject("Main Camera");
      s.CreateObject("empty")->AddComponent<Silent>();
    });
  }
  void Run(const std::string& script) {
    t.engine.console().Enqueue(script);
    // The limit of 600 frames stops a script that never finishes from hanging the test.
    for (int i = 0; i < 600 && !t.engine.console().idle(); ++i) t.Step();
  }
  testing::TestEngine t;
  Gauge* gauge = nullptr;
  std::vector<std::string> out, err;
};

TEST_F(GetTest, PrintsEachKindOfFieldAsItIsNow) {
  // This is a static member, so the 7 stays after the test ends. The listing test therefore
  // compares with the current value instead of a fixed number.
  Gauge::shared_count = 7;
  gauge->action = true;
  Run("get meter Gauge.shared_count; get meter Gauge.talk_mode; get meter Gauge.action; "
      "get meter Gauge.label; get meter Gauge.where; get meter Gauge.target; "
      "get meter Gauge.nobody; get meter Gauge.mode; get meter Gauge.flags");
  EXPECT_EQ(out, (std::vector<std::string>{"Gauge.shared_count = 7", "Gauge.talk_mode = 3",
                                           "Gauge.action = true", "Gauge.label = two words",
                                           "Gauge.where = 1.500 -2.000 3.250",
                                           "Gauge.target = Main Camera", "Gauge.nobody = none",
                                           "Gauge.mode = 2", "Gauge.flags = true false true"}));
  EXPECT_TRUE(err.empty());
}

TEST_F(GetTest, ReadsTheLiveValue) {
  Run("wait 0.5; get meter Gauge.timer");
  ASSERT_EQ(out.size(), 1u);
  // Skips the equals sign and the space after it, leaving just the number.
  const float timer = std::stof(out[0].substr(out[0].find('=') + 2));
  // The timer grows by one frame's time per update, so 0.05 leaves room for about three frames at
  // 60 a second.
  EXPECT_NEAR(timer, 0.5f, 0.05f);
}

TEST_F(GetTest, ListingAnObjectShowsEveryReadableField) {
  Run("get meter; get empty");
  // Ten Gauge fields plus one line for the object named empty. The Silent component on meter adds
  // no line of its own.
  ASSERT_EQ(out.size(), 11u);
  EXPECT_EQ(out[0], "Gauge.shared_count = " + std::to_string(Gauge::shared_count));
  EXPECT_EQ(out[9], "Gauge.flags = true false true");
  EXPECT_EQ(out[10], "empty = (no readable fields)");
}

TEST_F(GetTest, UnknownNamesAreErrorsThatEndTheScript) {
  // In order: no such object, no such field, no field given, a component without a table, a
  // component that is not there, and no arguments at all.
  const char* bad[] = {"get nowhere Gauge.timer", "get meter Gauge.nothing", "get meter Gauge",
                       "get meter Silent.timer",  "get meter Dial.timer",    "get"};
  for (const char* line : bad) {
    testing::TestEngine fresh;
    std::vector<std::string> errors;
    fresh.engine.console().set_error_output([&](std::string_view s) { errors.emplace_back(s); });
    fresh.Load([](Scene& s) { s.CreateObject("meter")->AddComponent<Gauge>(); });
    fresh.engine.console().Enqueue(std::string(line) + "; echo unreachable");
    fresh.Step();
    EXPECT_EQ(fresh.engine.exit_status(), 1) << line;
    ASSERT_EQ(errors.size(), 1u) << line;
    EXPECT_EQ(errors[0].rfind("error: ", 0), 0u) << line;
  }
}

// Colours, lists and component handles, as the city's paint and fountain components list them.
TEST(FieldTextTest, ColoursListsAndComponentHandlesReadAsText) {
  testing::TestEngine t;
  Silent* handle_target = nullptr;
  t.Load(
      [&](Scene& s) { handle_target = s.CreateObject("fountain_water")->AddComponent<Silent>(); });
  EXPECT_EQ(FieldText(Color{1, 0.5f, 0, 1}), "1.000 0.500 0.000 1.000");
  // Each colour in a list gets parentheses, because its own parts are already separated by spaces.
  // Plain numbers need none, and an empty list gives an empty string.
  EXPECT_EQ(FieldText(std::vector<Color>{{1, 0, 0, 1}, {0, 0, 1, 0.5f}}),
            "(1.000 0.000 0.000 1.000) (0.000 0.000 1.000 0.500)");
  EXPECT_EQ(FieldText(std::vector<int>{3, 1, 2}), "3 1 2");
  EXPECT_EQ(FieldText(std::vector<int>{}), "");
  Ref<Silent> ref(handle_target);
  EXPECT_EQ(FieldText(ref), "fountain_water");
  t.scene().Destroy(handle_target->gameObject());
  // Destroy is deferred, so the handle reads as absent only after this step. The raw pointer must
  // not be used from here on.
  t.Step();
  EXPECT_EQ(FieldText(ref), "none") << "a destroyed object's handle reads as absent";
  EXPECT_EQ(FieldText(Ref<Silent>()), "none");
}

}  // namespace
}  // namespace zv

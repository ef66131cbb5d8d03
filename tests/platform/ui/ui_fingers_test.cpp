// Fingers on buttons, sticks and sliders, and the touch records of a frame.
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_joystick.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace zv {
namespace {

// Drives the UiSystem with scripted fingers over a hand-built canvas and checks what buttons, the
// stick, the slider and the per-frame touch records report. SetUp builds the scene and lays it out
// at the reference size; the tests then feed finger events by id and read results back. Button
// operations arrive as strings in the recorder's calls, in the order they ran, while bound input
// controls write the fixture's floats. Hit areas come from the last Layout, so a test that hides
// or adds elements lays out again before the next finger.
struct Recorder : Component {
  static constexpr const char* kTypeName = "Recorder";
  std::vector<std::string> calls;
  void Awake() override {
    // op is captured by value: the loop variable is gone when a button calls, but the literal it
    // points to lives on.
    for (const char* op : {"Down", "Up", "Tap"}) {
      Expose(op, [this, op](std::string_view arg) {
        calls.push_back(std::string(op) + "(" + std::string(arg) + ")");
      });
    }
  }
};

struct FingersTest : ::testing::Test {
  void SetUp() override {
    ui = t.engine.AddService<UiSystem>(t.engine);
    t.Load([this](Scene& s) {
      GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<UiRect>()->size = {1920, 1080};
      // Created before the buttons, because Button() copies this pointer into their bindings.
      rec = s.CreateObject("rec")->AddComponent<Recorder>();
      left = Button(s, canvas, "left", {0, 0});
      right = Button(s, canvas, "right", {1000, 0});
      GameObject* cover = Box(s, canvas, "cover", {1000, 0});  // drawn over "right"
      cover->AddComponent<UiImage>()->raycast_target = true;
      GameObject* stick = Box(s, canvas, "stick", {0, 500});
      stick->AddComponent<UiJoystick>();
      GameObject* slider = Box(s, canvas, "slider", {500, 500});
      slider->AddComponent<UiSlider>();
      // Controls the stick holds, by its name, and one the "left" button holds.
      using Kind = ControlSource::Kind;
      // The last number of a stick binding picks the axis, 0 across and 1 up; the one before it is
      // the value at full hold, so "left" drives back to -1.
      s.engine().input().DefineControl(
          {"move_x", ControlSpec::Type::kAxis, -1, 1, {{Kind::kTouch, "stick", 1, 0}}},
          [this](float v) { move_x = v; });
      s.engine().input().DefineControl(
          {"move_y", ControlSpec::Type::kAxis, -1, 1, {{Kind::kTouch, "stick", 1, 1}}},
          [this](float v) { move_y = v; });
      s.engine().input().DefineControl(
          {"back", ControlSpec::Type::kAxis, -1, 0, {{Kind::kTouch, "left", -1, 0}}},
          [this](float v) { back = v; });
    });
    // At 1920x1080 one canvas unit is one pixel, which At() relies on when it only flips y.
    ui->Layout(1920, 1080);
  }
  GameObject* Box(Scene& s, GameObject* canvas, const char* name, Vec2 bottom_left) {
    GameObject* o = s.CreateObject(name, canvas);
    auto* r = o->AddComponent<UiRect>();
    // With anchor and pivot both at the bottom left, position is the box's lower left corner:
    // "stick" at {0, 500} covers x 0 to 200, y 500 to 700.
    r->anchor = r->pivot = {0, 0};
    r->position = bottom_left;
    r->size = {200, 200};
    return o;
  }
  UiButton* Button(Scene& s, GameObject* canvas, const char* name, Vec2 at) {
    auto* b = Box(s, canvas, name, at)->AddComponent<UiButton>();
    // The button's name is passed as the argument, so a press is recorded as "Down(left)".
    b->on_press = {rec, "Down", name};
    b->on_release = {rec, "Up", name};
    b->on_click = {rec, "Tap", name};
    return b;
  }
  // Screen pixels, top-left origin, of a point in the reference canvas.
  static Vec2 At(float x, float y) { return {x, 1080 - y}; }

  testing::TestEngine t;
  UiSystem* ui = nullptr;
  Recorder* rec = nullptr;
  UiButton *left = nullptr, *right = nullptr;
  float move_x = 0, move_y = 0, back = 0;
};

TEST_F(FingersTest, PressReleaseAndClickFollowTheFinger) {
  EXPECT_TRUE(ui->FingerDown(1, At(100, 100)));
  EXPECT_TRUE(left->pressed());
  // Moved, but still inside the 200x200 box, so the release also counts as a click, recorded after
  // Up.
  ui->FingerUp(1, At(120, 90));
  EXPECT_FALSE(left->pressed());
  ui->FingerDown(2, At(100, 100));
  ui->FingerMove(2, At(600, 900));
  ui->FingerUp(2, At(600, 900));  // slid off: no click
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"Down(left)", "Up(left)", "Tap(left)",
                                                  "Down(left)", "Up(left)"}));
}

TEST_F(FingersTest, TwoFingersHoldTwoControlsAtOnceAndCoveredButtonsAreNotReached) {
  ui->FingerDown(1, At(50, 50));
  EXPECT_TRUE(ui->FingerDown(2, At(1100, 100)));  // lands on the cover, not on "right"
  EXPECT_TRUE(left->pressed());
  EXPECT_EQ(back, -1.0f);  // the control the pressed button holds
  EXPECT_FALSE(right->pressed());
  EXPECT_FALSE(ui->FingerDown(3, At(1500, 800)));  // nothing there
  // Finger 2 is still down on the cover; lifting finger 1 releases only what finger 1 held.
  ui->FingerUp(1, At(50, 50));
  EXPECT_FALSE(left->pressed());
  EXPECT_EQ(back, 0.0f);
}

TEST_F(FingersTest, TheStickHoldsMoveControlsAndLetsGo) {
  ui->FingerDown(1, At(100, 600));  // the stick's centre
  // Deflection is the offset from the centre over half the box: 100 / 100 gives 1, and 50 up below
  // gives 0.5.
  ui->FingerMove(1, At(200, 600));  // full right
  EXPECT_NEAR(move_x, 1.0f, 1e-4f);
  EXPECT_NEAR(move_y, 0.0f, 1e-4f);
  ui->FingerMove(1, At(100, 650));  // half up
  EXPECT_NEAR(move_x, 0.0f, 1e-4f);
  EXPECT_NEAR(move_y, 0.5f, 1e-4f);
  ui->FingerUp(1, At(100, 650));
  EXPECT_EQ(move_y, 0.0f);
}

TEST_F(FingersTest, SlidersFollowTheFingerAcross) {
  auto* slider = t.scene().Find("slider")->GetComponent<UiSlider>();
  // The press alone sets the value: (550 - 500) / 200 = 0.25.
  ui->FingerDown(1, At(550, 600));
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  // Past the right end at 700, so the value stops at 1 and the finger keeps its hold outside the
  // box.
  ui->FingerMove(1, At(800, 600));
  EXPECT_EQ(slider->value(), 1.0f);
}

TEST_F(FingersTest, TouchRecordsCarryPhaseAndMovementPerFrame) {
  // No control lies here, yet the touch is recorded. Records count y from the bottom: At() sends
  // pixel y 280 and the record reads 800.
  ui->FingerDown(7, At(1500, 800));
  ASSERT_EQ(ui->touch_count(), 1);
  EXPECT_EQ(ui->GetTouch(0).phase, Touch::Phase::kBegan);
  EXPECT_EQ(ui->GetTouch(0).position, Vec2(1500, 800));
  t.Step();
  EXPECT_EQ(ui->GetTouch(0).phase, Touch::Phase::kStationary);
  ui->FingerMove(7, At(1530, 790));
  EXPECT_EQ(ui->GetTouch(0).phase, Touch::Phase::kMoved);
  EXPECT_EQ(ui->GetTouch(0).delta, Vec2(30, -10));
  // An ended touch stays readable until the next Step, which drops it.
  ui->FingerUp(7, At(1530, 790));
  EXPECT_EQ(ui->GetTouch(0).phase, Touch::Phase::kEnded);
  t.Step();
  EXPECT_EQ(ui->touch_count(), 0);
}

TEST_F(FingersTest, HiddenButtonsTakeNoFingers) {
  left->gameObject()->SetActive(false);
  // Without a new layout the hidden button would keep its old node.
  ui->Layout(1920, 1080);
  EXPECT_FALSE(ui->FingerDown(1, At(100, 100)));
  EXPECT_TRUE(rec->calls.empty());
}

// A modal panel over "left": the button beneath takes neither fingers nor console clicks,
// the panel's own button does, and a finger beside the panel reaches nothing under it.
TEST_F(FingersTest, AModalPanelBlocksEverythingUnderIt) {
  GameObject* canvas = t.scene().Find("Canvas");
  GameObject* sheet = Box(t.scene(), canvas, "sheet", {0, 0});
  sheet->GetComponent<UiRect>()->size = {900, 900};
  sheet->GetComponent<UiRect>()->modal = true;
  // Puts the 900x900 sheet above its siblings, "left" and the slider included.
  sheet->GetComponent<UiRect>()->order = 10;
  sheet->AddComponent<UiImage>();
  UiButton* inside = Button(t.scene(), sheet, "inside", {600, 600});
  ui->Layout(1920, 1080);
  EXPECT_TRUE(ui->FingerDown(1, At(100, 100)));  // taken by the sheet
  ui->FingerUp(1, At(100, 100));
  EXPECT_TRUE(ui->FingerDown(2, At(1500, 950)));  // off the sheet: still taken, nothing under
  ui->FingerUp(2, At(1500, 950));
  EXPECT_FALSE(left->pressed());
  EXPECT_TRUE(rec->calls.empty());
  RegisterUiCommands(t.engine.console());
  std::string error;
  t.engine.console().set_error_output([&](std::string_view e) { error += e; });
  t.engine.console().Execute("click left");
  EXPECT_TRUE(rec->calls.empty());
  EXPECT_NE(error.find("'left' is under 'sheet'"), std::string::npos) << error;
  // This point is also inside the slider's box, 500 to 700 both ways, but the sheet's child gets
  // the finger.
  ui->FingerDown(3, At(650, 650));
  ui->FingerUp(3, At(650, 650));
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"Down(inside)", "Up(inside)", "Tap(inside)"}));
  EXPECT_TRUE(inside->gameObject()->activeInHierarchy());

  sheet->SetActive(false);  // closed: the button beneath works again
  ui->Layout(1920, 1080);
  ui->FingerDown(4, At(100, 100));
  ui->FingerUp(4, At(100, 100));
  EXPECT_EQ(rec->calls.back(), "Tap(left)");
}

}  // namespace
}  // namespace zv

// Laying the reference canvas out on screens of different sizes.
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace zv {
namespace {

GameObject* Rect(Scene& s, const char* name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
                 Vec2 size) {
  GameObject* o = s.CreateObject(name, parent);
  auto* r = o->AddComponent<UiRect>();
  r->anchor = anchor;
  r->pivot = pivot;
  r->position = pos;
  r->size = size;
  return o;
}

struct LayoutCase {
  float w, h;
  Vec2 min, max;  // expected pixels of a 200x100 box anchored top right, 40 in from each edge
};

// The canvas matches the width on screens narrower than 16:9 and the height on wider ones.
TEST(UiLayoutTest, ACornerElementKeepsToItsCornerOnEveryScreen) {
  for (const LayoutCase& c :
       {LayoutCase{1920, 1080, {1680, 40}, {1880, 140}}, LayoutCase{960, 540, {840, 20}, {940, 70}},
        LayoutCase{
            1024, 768, {1024 - 240 * 0.5333f, 40 * 0.5333f}, {1024 - 40 * 0.5333f, 140 * 0.5333f}},
        LayoutCase{2400, 1080, {2160, 40}, {2360, 140}}}) {
    testing::TestEngine t;
    t.Load([](Scene& s) {
      GameObject* canvas =
          Rect(s, "Canvas", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
      Rect(s, "box", canvas, {1, 1}, {1, 1}, {-40, -40}, {200, 100});
    });
    UiLayout layout;
    layout.Compute(t.scene(), c.w, c.h);
    const UiNode* n = layout.Find(t.scene().Find("box"));
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n->min.x, c.min.x, 0.01f);
    EXPECT_NEAR(n->min.y, c.min.y, 0.01f);
    EXPECT_NEAR(n->max.x, c.max.x, 0.01f);
    EXPECT_NEAR(n->max.y, c.max.y, 0.01f);
  }
}

TEST(UiLayoutTest, ParentRectLocalScaleAndLocalPositionAreHonoured) {
  testing::TestEngine t;
  t.Load([](Scene& s) {
    GameObject* canvas =
        Rect(s, "Canvas", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    GameObject* panel = Rect(s, "panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    panel->transform().set_local_scale({0.5f, 0.5f, 1});
    GameObject* plain = s.CreateObject("plain", panel);  // no rect: its child uses the panel's
    GameObject* child = Rect(s, "child", plain, {0, 0}, {0, 0}, {10, 10}, {100, 50});
    child->transform().set_local_position({20, 0, 0});
    Rect(s, "grandchild", child, {0, 0}, {0, 0}, {0, 0}, {10, 10})
        ->transform()
        .set_local_scale({0.5f, 0.5f, 1});
  });
  UiLayout layout;
  layout.Compute(t.scene(), 1920, 1080);
  const UiNode* panel = layout.Find(t.scene().Find("panel"));
  const UiNode* child = layout.Find(t.scene().Find("child"));
  ASSERT_TRUE(panel && child);
  EXPECT_NEAR(panel->max.x - panel->min.x, 200, 0.01f);
  EXPECT_NEAR(panel->min.x, 860, 0.01f);
  // Offsets and size scale with the panel; the origin is the panel's bottom left.
  EXPECT_NEAR(child->min.x, 860 + 15, 0.01f);
  EXPECT_NEAR(child->max.y, 590 - 5, 0.01f);
  EXPECT_NEAR(child->max.x - child->min.x, 50, 0.01f);
  // Texts scale with every local scale above them, each once.
  EXPECT_NEAR(child->scale, 0.5f, 1e-5f);
  EXPECT_NEAR(layout.Find(t.scene().Find("grandchild"))->scale, 0.25f, 1e-5f);
}

TEST(UiLayoutTest, HiddenElementsAreLeftOutAndOrderDecidesDrawing) {
  testing::TestEngine t;
  t.Load([](Scene& s) {
    GameObject* canvas =
        Rect(s, "Canvas", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    GameObject* top = Rect(s, "top", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    top->GetComponent<UiRect>()->order = 5;
    Rect(s, "under", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    Rect(s, "gone", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10})->SetActive(false);
  });
  UiLayout layout;
  layout.Compute(t.scene(), 1920, 1080);
  ASSERT_EQ(layout.nodes().size(), 3u);
  EXPECT_EQ(layout.nodes()[1].object->name(), "under");
  EXPECT_EQ(layout.nodes()[2].object->name(), "top");
  EXPECT_EQ(layout.Find(t.scene().Find("gone")), nullptr);
}

// Stretched bars span their parent, full-screen layers the whole screen, and the root canvas
// keeps out of the safe area's edges, scaled to what is left.
TEST(UiLayoutTest, StretchFullScreenAndSafeArea) {
  testing::TestEngine t;
  t.Load([](Scene& s) {
    GameObject* canvas =
        Rect(s, "Canvas", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    GameObject* bar = Rect(s, "bar", canvas, {0.5f, 1}, {0.5f, 1}, {0, 0}, {-40, 100});
    bar->GetComponent<UiRect>()->stretch_width = true;
    Rect(s, "fade", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10})
        ->GetComponent<UiRect>()
        ->full_screen = true;
    Rect(s, "corner", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  });
  UiLayout layout;
  // A 2400x1080 phone with a 120-pixel notch on the left: 2280x1080 remain, scale 1.
  layout.Compute(t.scene(), 2400, 1080, {120, 0, 0, 0});
  const UiNode* bar = layout.Find(t.scene().Find("bar"));
  const UiNode* fade = layout.Find(t.scene().Find("fade"));
  const UiNode* corner = layout.Find(t.scene().Find("corner"));
  ASSERT_TRUE(bar && fade && corner);
  EXPECT_NEAR(bar->min.x, 140, 0.01f);
  EXPECT_NEAR(bar->max.x, 2380, 0.01f);
  EXPECT_NEAR(bar->max.y - bar->min.y, 100, 0.01f);
  EXPECT_EQ(fade->min, Vec2(0, 0));
  EXPECT_EQ(fade->max, Vec2(2400, 1080));
  EXPECT_NEAR(corner->min.x, 120, 0.01f);
  EXPECT_NEAR(corner->max.y, 1080, 0.01f);
  // A notch on a 1920x1080 screen shrinks the canvas so that 1920 reference units still fit.
  layout.Compute(t.scene(), 1920, 1080, {96, 0, 96, 0});
  corner = layout.Find(t.scene().Find("corner"));
  EXPECT_NEAR(corner->max.x - corner->min.x, 100 * 1728.0f / 1920.0f, 0.01f);
  EXPECT_NEAR(corner->min.x, 96, 0.01f);
}

TEST(UiLayoutTest, CanvasesSpawnedOrTakenOutOfAnotherAreLaidOutAsRoots) {
  testing::TestEngine t;
  auto* ui = t.engine.AddService<UiSystem>(t.engine);
  t.Load([](Scene& s) {
    GameObject* canvas =
        Rect(s, "Canvas", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    GameObject* panel = Rect(s, "panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    Rect(s, "inner", panel, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  });
  ui->Layout(1920, 1080);
  const auto* panel = ui->layout().Find(t.scene().Find("panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_NEAR(panel->max.x - panel->min.x, 400, 0.01f);
  // Out of the canvas, the panel is a root canvas and covers the screen.
  t.scene().Find("panel")->SetParent(nullptr);
  GameObject* late = Rect(t.scene(), "late", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {5, 5});
  Rect(t.scene(), "late_child", late, {0, 0}, {0, 0}, {0, 0}, {30, 20});
  t.Step();
  ui->Layout(1920, 1080);
  panel = ui->layout().Find(t.scene().Find("panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_NEAR(panel->max.x - panel->min.x, 1920, 0.01f);
  const auto* child = ui->layout().Find(t.scene().Find("late_child"));
  ASSERT_NE(child, nullptr);
  EXPECT_NEAR(child->max.x - child->min.x, 30, 0.01f);
  EXPECT_NE(ui->layout().Find(t.scene().Find("inner")), nullptr);
  // Destroyed roots leave the drawing.
  t.scene().Destroy(late);
  t.Step();
  ui->Layout(1920, 1080);
  EXPECT_EQ(ui->layout().Find(t.scene().Find("late_child")), nullptr);
  EXPECT_EQ(ui->layout().nodes().size(), 3u);  // Canvas, panel and inner
}

}  // namespace
}  // namespace zv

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

TEST(UiLayoutTest, ACornerElementKeepsToItsCornerOnEveryScreen) {
  for (const LayoutCase& c : {LayoutCase{1920, 1080, {1680, 40}, {1880, 140}},
                              LayoutCase{960, 540, {840, 20}, {940, 70}}}) {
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

}  // namespace
}  // namespace zv

// The first seconds of a new game, as the player sees them on a phone and a long phone: the
// car ahead, the agent in view beside the way to it with his bubble by him, the welcome hint
// clear of the wallet and the car; and walking straight at the car ends at the get-in button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "car/game_control.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "scenes/city_test_support.h"

namespace zv {
namespace {

struct Rect {
  Vec2 min{1e9f}, max{-1e9f};
  void Add(Vec2 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool Overlaps(const Rect& o) const {
    return std::min(max.x, o.max.x) > std::max(min.x, o.min.x) &&
           std::min(max.y, o.max.y) > std::max(min.y, o.min.y);
  }
  bool Inside(Vec2 screen) const {
    return min.x >= 0 && min.y >= 0 && max.x <= screen.x && max.y <= screen.y;
  }
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y << ")";
}

// Where a box of the world around `centre` lands on the screen (pixels, top left origin).
Rect OnScreen(const Camera& camera, Vec2 screen, Vec3 centre, Vec3 half) {
  const Mat4 clip =
      camera.ProjectionMatrix(screen.x / screen.y, camera.far_clip) * camera.ViewMatrix();
  Rect r;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = centre + Vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                      (i & 4) ? half.z : -half.z);
    const glm::vec4 c = clip * glm::vec4(corner, 1.0f);
    r.Add({(c.x / c.w * 0.5f + 0.5f) * screen.x, (0.5f - c.y / c.w * 0.5f) * screen.y});
  }
  return r;
}

Rect Node(const UiLayout& layout, const GameObject* o) {
  Rect r;
  if (const UiNode* n = layout.Find(o)) r = {n->min, n->max};
  return r;
}

class FirstMinute : public ::testing::TestWithParam<Vec2> {};

TEST_P(FirstMinute, TheCarTheAgentHisBubbleAndTheHintEachHaveTheirOwnPlace) {
  const Vec2 screen = GetParam();
  DeviceInfo device;  // the screen fitting reads the device's size when the city starts
  device.screen_width = static_cast<int>(screen.x);
  device.screen_height = static_cast<int>(screen.y);
  testing::TestEngine t(1, device);
  game::GameControl::driving = false;  // class-level: an earlier test in this process may drive
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  t.Run(3);  // the fade is over, the welcome hint and the agent's bubble are up
  auto* ui = t.engine.service<UiSystem>();
  ui->Layout(screen.x, screen.y);
  const UiLayout& layout = ui->layout();
  const Camera& camera = *t.scene().Find("Main Camera")->GetComponent<Camera>();
  GameObject* car = t.scene().Find("main_game_car");
  GameObject* agent = t.scene().Find("house_agent");

  const Rect car_box =
      OnScreen(camera, screen, car->transform().position() + Vec3(0, 0.7f, 0), {2.3f, 0.75f, 2.3f});
  const Rect agent_box = OnScreen(camera, screen, agent->transform().position() + Vec3(0, 0.9f, 0),
                                  {0.3f, 0.9f, 0.3f});
  const Rect hint = Node(layout, t.scene().Find("prompt_window"));
  const Rect wallet = Node(layout, t.scene().Find("game_wallet"));
  GameObject* dialog = t.scene().Find("ui_house_agent/UI_dealer_dialog");
  const UiNode* bubble_node = layout.Find(dialog);
  ASSERT_NE(bubble_node, nullptr) << "the agent's bubble is not drawn";
  ASSERT_GE(bubble_node->world, 0) << "the agent's bubble is not by him in the world";
  Rect bubble;
  for (const Vec2& p : layout.world_panels()[static_cast<size_t>(bubble_node->world)].quad) {
    bubble.Add(p);
  }
  SCOPED_TRACE(::testing::Message() << "car " << car_box << " agent " << agent_box << " bubble "
                                    << bubble << " hint " << hint << " wallet " << wallet);

  ASSERT_TRUE(hint.Inside(screen)) << "no welcome hint";
  EXPECT_TRUE(car_box.Inside(screen));
  EXPECT_TRUE(agent_box.Inside(screen));
  EXPECT_TRUE(bubble.Inside(screen));
  EXPECT_FALSE(hint.Overlaps(wallet));
  EXPECT_FALSE(hint.Overlaps(car_box));
  EXPECT_FALSE(hint.Overlaps(agent_box));
  EXPECT_FALSE(bubble.Overlaps(car_box));
  EXPECT_FALSE(bubble.Overlaps(hint));
  // Near him: the bubble's bottom edge is within its own height of his head.
  EXPECT_LT(std::abs(bubble.max.y - agent_box.min.y), bubble.max.y - bubble.min.y);
  EXPECT_LT(std::max(agent_box.min.x - bubble.max.x, bubble.min.x - agent_box.max.x), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstMinute,
                         ::testing::Values(Vec2(1280, 720), Vec2(2400, 1080), Vec2(1024, 768),
                                           Vec2(800, 480)),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

// From the start place the player walks the way he faces; at the car's side the get-in
// button is up (the door's volume covers the driver's side from the front wheel back).
TEST(FirstMinuteWalk, WalkingStraightAheadFromTheStartReachesTheGetInButton) {
  testing::TestEngine t;
  game::GameControl::driving = false;  // class-level: an earlier test in this process may drive
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  t.Run(1);
  GameObject* get_in = t.scene().Find("getInVehicle");
  t.engine.input().SetKey("w", true);
  bool shown = false;
  for (int i = 0; i < 12 * 60 && !shown; ++i) {
    t.Step();
    shown = get_in->activeInHierarchy();
  }
  t.engine.input().SetKey("w", false);
  EXPECT_TRUE(shown) << "walked to "
                     << t.scene().Find("main_character_man")->transform().position().x << " "
                     << t.scene().Find("main_character_man")->transform().position().z;
}

}  // namespace
}  // namespace zv

// Panels placed in the world: where they land on the screen as the camera sees them, and
// when they are not drawn at all.
#include "platform/ui/ui_world.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_layout.h"
#include "support/test_engine.h"

namespace zv {
namespace {

constexpr float kW = 1920, kH = 1080;

// A camera at the origin looking along +z (the engine's forward), 60 degrees high.
WorldView Camera() {
  WorldView v;
  const Mat4 view = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
  v.clip = glm::perspective(glm::radians(60.0f), kW / kH, 0.3f, 500.0f) * view;
  return v;
}

struct WorldPanelTest : ::testing::Test {
  void SetUp() override {
    t.Load([this](Scene& s) {
      sign = s.CreateObject("sign");
      sign->AddComponent<UiRect>()->size = {200, 100};  // 2 m x 1 m
      panel = sign->AddComponent<UiWorldPanel>();
      GameObject* text = s.CreateObject("sign_text", sign);
      text->AddComponent<UiRect>()->size = {180, 80};
      text->AddComponent<UiText>()->text = "Владелец дома: Вася";
    });
  }
  const UiNode* Lay(Vec3 at, float yaw = 0) {
    sign->transform().set_position(at);
    sign->transform().set_euler_angles({0, yaw, 0});
    layout.Compute(t.scene(), kW, kH, {}, &view);
    return layout.Find(sign);
  }
  float SeenHeight() const {
    const auto& q = layout.world_panels().at(0).quad;
    return q[3].y - q[0].y;
  }
  testing::TestEngine t;
  GameObject* sign = nullptr;
  UiWorldPanel* panel = nullptr;
  UiLayout layout;
  WorldView view = Camera();
};

TEST_F(WorldPanelTest, AFacingPanelStandsWhereItIsAndShrinksWithDistance) {
  ASSERT_NE(Lay({0, 0, 5}), nullptr);
  const auto& q = layout.world_panels().at(0).quad;
  EXPECT_NEAR((q[0].x + q[2].x) * 0.5f, kW / 2, 0.5f);  // straight ahead: the screen's centre
  EXPECT_NEAR((q[0].y + q[2].y) * 0.5f, kH / 2, 0.5f);
  EXPECT_LT(q[0].x, q[1].x);  // reads left to right
  const float near = SeenHeight();
  // 1 m seen from 5 m with a 60-degree view: 1080 / (2 * 5 * tan 30) pixels.
  EXPECT_NEAR(near, kH / (10 * std::tan(glm::radians(30.0f))), 1.0f);
  Lay({0, 0, 10});
  EXPECT_NEAR(SeenHeight(), near / 2, 1.0f);
  // Its text is laid out with it, in the panel's own pixels, and takes no part in the screen.
  const UiNode* text = layout.Find(t.scene().Find("sign_text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->world, 0);
  EXPECT_NEAR(text->max.y - text->min.y, layout.world_panels()[0].size.y * 0.8f, 0.5f);
}

TEST_F(WorldPanelTest, FarBehindOrBackFacingPanelsAreNotDrawn) {
  EXPECT_EQ(Lay({0, 0, 41}), nullptr);  // past 40 m
  EXPECT_EQ(Lay({0, 0, -5}), nullptr);  // behind the camera
  EXPECT_NE(Lay({3, 0, 20}), nullptr);  // within reach, off the centre
  panel->face_camera = false;
  EXPECT_NE(Lay({0, 0, 5}, 0), nullptr);    // its face looks back at the camera
  EXPECT_EQ(Lay({0, 0, 5}, 180), nullptr);  // seen from behind
  panel->two_sided = true;
  ASSERT_NE(Lay({0, 0, 5}, 180), nullptr);  // painted on both faces: reads from behind too
  const auto& q = layout.world_panels().at(0).quad;
  EXPECT_LT(q[0].x, q[1].x);
  const auto width = [&] {
    const auto& p = layout.world_panels().at(0).quad;
    return p[1].x - p[0].x;
  };
  Lay({0, 0, 5}, 0);
  const float facing = width();
  ASSERT_NE(Lay({0, 0, 5}, 60), nullptr);  // turned 60 degrees: about half as wide
  EXPECT_NEAR(width() / facing, 0.5f, 0.08f);
}

}  // namespace
}  // namespace zv

// The player's car as the city dresses it: its tail-lamps brighten only while it brakes, and
// each of its six hinged parts carries its own panel, which swings away when the part opens.
#include <gtest/gtest.h>

#include "platform/carkit/car_controller.h"
#include "platform/engine/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/city_test_support.h"

namespace zv {
namespace {

TEST(CityCarLooks, TailLampsBrightenOnlyWhileTheCarBrakes) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  GameObject* car = t.scene().Find("main_game_car");
  auto* controller = car->GetComponent<CarController>();
  GameObject* lamps = car->FindChild("car_taillights");
  ASSERT_NE(lamps, nullptr);
  const Material& lit = *lamps->GetComponent<MeshRenderer>()->shared_material;
  controller->ai_input = true;
  t.Run(0.5);
  const float parked = lit.emission;
  controller->SetInputs(1, 0, false);
  t.Run(2.5);
  ASSERT_GT(controller->forward_speed_kmh(), 8);
  EXPECT_EQ(lit.emission, parked) << "lit while accelerating";
  controller->SetInputs(-1, 0, false);
  t.Run(0.2);
  EXPECT_GT(lit.emission, parked) << "dark while braking";
  EXPECT_GT(lit.color.r, 0.9f);
  controller->SetInputs(0, 0, true);
  t.Run(0.2);
  EXPECT_GT(lit.emission, parked) << "the handbrake at speed brakes too";
  t.Run(6);
  ASSERT_LT(std::abs(controller->forward_speed_kmh()), 1);
  EXPECT_EQ(lit.emission, parked) << "still lit once the car stands";
}

TEST(CityCarLooks, EachHingedPartCarriesItsPanelAndSwingsItOpen) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  GameObject* car = t.scene().Find("main_game_car");
  struct Case {
    const char* part;
    Vec3 open;
  };
  const Case cases[] = {{"car_baggage", {-160, 0, 0}},  {"car_bonnet", {-148, 0, 0}},
                        {"car_FR_door", {-90, -70, 0}}, {"car_BR_door", {-90, -70, 0}},
                        {"car_BL_door", {-90, 70, 0}},  {"car_FL_door", {-90, 70, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    GameObject* part = car->FindChild(c.part);
    ASSERT_NE(part, nullptr);
    const auto* panel = part->GetComponent<MeshRenderer>();
    ASSERT_TRUE(panel && panel->mesh);
    auto centre = [&] {
      return car->transform().InverseTransformPoint(
          part->transform().TransformPoint(panel->mesh->bounds().center()));
    };
    const Vec3 closed = centre();
    // Closed, the panel lies on the body's outside: at its side, on its top or near an end.
    EXPECT_TRUE(std::abs(closed.x) > 0.8f || closed.y > 0.35f) << closed.x << " " << closed.y;
    part->transform().set_local_euler_angles(c.open);
    const Vec3 open = centre();
    EXPECT_GT(Distance(open, closed), 0.25f);
    // Opening lifts a lid or swings a door outward, never into the body.
    if (std::abs(closed.x) > 0.8f) {
      EXPECT_GT(std::abs(open.x), std::abs(closed.x));
    } else {
      EXPECT_GT(open.y, closed.y);
    }
    part->transform().set_local_euler_angles({-90, 0, 0});
  }
}

}  // namespace
}  // namespace zv

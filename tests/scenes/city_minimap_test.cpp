// The minimap as a player reads it: it is centred on the player (on foot) or the car
// (driving), north up or turned with the view as chosen and stored, with a pointer to a car
// out of sight and marks for the houses once the agent has shown them.
#include <gtest/gtest.h>

#include "flow/minimap_view.h"
#include "platform/carkit/cameras.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "scenes/city_test_support.h"

namespace zv {
namespace {

struct Map {
  testing::TestEngine t;
  GameObject* player = nullptr;
  GameObject* car = nullptr;
  GameObject* camera = nullptr;
  game::MinimapView* view = nullptr;

  Map() {
    testing::LoadCity(t);
    player = t.scene().Find("main_character_man");
    car = t.scene().Find("main_game_car");
    camera = t.scene().Find("minimap_camera");
    view = camera->GetComponent<game::MinimapView>();
  }
  // Where a world point shows on the map, -1..1 across and up (up is the map's top).
  Vec2 OnMap(Vec3 world) {
    const auto* cam = camera->GetComponent<Camera>();
    const Mat4 m = cam->ProjectionMatrix(1, 1000) * cam->ViewMatrix();
    const glm::vec4 clip = m * glm::vec4(world, 1);
    return {clip.x / clip.w, clip.y / clip.w};
  }
  Vec3 MapPoint(Vec3 p) { return {p.x, view->icon_height, p.z}; }
};

TEST(CityMinimap, CentresOnThePlayerNorthUpAndShowsEastToTheRight) {
  Map m;
  for (Vec3 at : {Vec3(1050, 20.8f, 1183), Vec3(-200, 20.8f, 300)}) {
    m.player->transform().set_position(at);
    m.t.Step();
    const Vec2 centre = m.OnMap(m.MapPoint(at));
    EXPECT_NEAR(centre.x, 0, 0.01f);
    EXPECT_NEAR(centre.y, 0, 0.01f);
    const Vec2 north = m.OnMap(m.MapPoint(at + Vec3(0, 0, 30)));
    const Vec2 east = m.OnMap(m.MapPoint(at + Vec3(30, 0, 0)));
    EXPECT_GT(north.y, 0.2f);
    EXPECT_NEAR(north.x, 0, 0.01f);
    EXPECT_GT(east.x, 0.2f);
    EXPECT_NEAR(east.y, 0, 0.01f);
  }
}

TEST(CityMinimap, HeadingUpTurnsWithTheViewAndTheChoiceIsStored) {
  Map m;
  GameObject* eye = m.t.scene().Find("Main Camera");
  m.view->SetHeadingUp(true);
  EXPECT_EQ(m.t.store.GetInt("minimap_heading_up_save"), 1);
  m.t.Step();
  const Vec3 at = m.player->transform().position();
  const Vec3 ahead = at + eye->transform().forward() * 30.0f;
  const Vec2 shown = m.OnMap(m.MapPoint({ahead.x, at.y, ahead.z}));
  EXPECT_GT(shown.y, 0.2f) << "what the player looks at is not at the map's top";
  EXPECT_NEAR(shown.x, 0, 0.05f);
  // The city loaded again keeps the choice.
  ASSERT_TRUE(m.t.engine.LoadSceneNow(scenes::kCityScene));
  m.t.Step();
  EXPECT_TRUE(m.t.scene().Find("minimap_camera")->GetComponent<game::MinimapView>()->heading_up);
}

TEST(CityMinimap, PointsToACarOutOfSightOnlyWhileOnFoot) {
  Map m;
  GameObject* pointer = m.t.scene().Find("minimap_car_pointer");
  m.t.Step();
  EXPECT_FALSE(pointer->activeSelf()) << "the car stands beside the player";
  const Vec3 car = m.car->transform().position();
  m.player->transform().set_position(car + Vec3(0, 0, 400));  // the car lies due south
  m.t.Step();
  ASSERT_TRUE(pointer->activeSelf());
  const Vec2 p = m.OnMap(pointer->transform().position());
  EXPECT_LT(p.y, -0.5f);
  EXPECT_GT(p.y, -1.0f) << "off the map";
  EXPECT_NEAR(p.x, 0, 0.05f);
  // It points at the car: its tip lies south of its middle.
  const Vec2 tip = m.OnMap(pointer->transform().TransformPoint({0, 0, 4}));
  EXPECT_LT(tip.y, p.y);
  EXPECT_NEAR(tip.x, p.x, 0.01f);
}

TEST(CityMinimap, ThePlayersMarkerPointsWhereThePlayerFaces) {
  Map m;
  GameObject* icon = m.t.scene().Find("minimap_player_icon");
  for (float yaw : {0.0f, 90.0f, 135.0f, -60.0f}) {
    SCOPED_TRACE(yaw);
    m.player->transform().set_euler_angles({0, yaw, 0});
    m.t.Step();
    const Vec3 at = m.player->transform().position();
    const Vec2 middle = m.OnMap(icon->transform().position());
    const Vec2 tip = m.OnMap(icon->transform().TransformPoint({0, 0, 5}));
    const Vec3 ahead = at + m.player->transform().forward() * 5.0f;
    const Vec2 expected = m.OnMap(m.MapPoint(ahead));
    const Vec2 centre = m.OnMap(m.MapPoint(at));
    EXPECT_GT(glm::dot(glm::normalize(tip - middle), glm::normalize(expected - centre)), 0.99f);
  }
}

TEST(CityMinimap, HousesAreMarkedOnceTheAgentHasShownThem) {
  Map m;
  auto shown_marks = [&] {
    int n = 0;
    for (GameObject* o : m.t.scene().objects()) {
      if (o->name() == "minimap_house_mark" && o->activeInHierarchy()) ++n;
    }
    return n;
  };
  EXPECT_EQ(shown_marks(), 0);
  m.t.store.SetInt("sentence_buy_house_save", 1);
  m.t.store.SetInt("purchased_house2_save", 1);
  ASSERT_TRUE(m.t.engine.LoadSceneNow(scenes::kCityScene));
  m.t.Step();
  m.t.Step();  // houses destroyed on the first frame are gone at its end
  EXPECT_EQ(shown_marks(), 3) << "two for sale and the one owned";
}

}  // namespace
}  // namespace zv

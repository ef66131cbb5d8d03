// The city is solid where it is drawn: every look of the scenery has a collider of its own
// footprint, a car driven into a wall stops in front of it, a walker pushing against a wall
// or the river's railing stays outside, and nothing to pick up lies inside a building or in
// the river.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/city/city_geometry.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_solids.h"
#include "scenes/city_test_support.h"

namespace zv {
namespace {

// From the middle of each solid look, at knee height, a ray out along each of its four sides
// meets a collider at the side of its footprint.
TEST(CitySolid, EveryLookHasAColliderOfItsFootprint) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  PhysicsWorld& physics = *PhysicsWorld::Of(t.engine);
  int checked = 0;
  for (GameObject* o : city::SolidLooks(t.scene())) {
    auto* r = o->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr) << o->name();
    const city::SolidFootprint f = city::FootprintOf(*r->mesh);
    if (f.empty()) continue;
    const Transform& tr = o->transform();
    const Vec2 mid = (f.min + f.max) * 0.5f;
    const Vec3 origin = tr.TransformPoint({mid.x, std::min(0.6f, f.top * 0.5f), mid.y});
    const float half[2] = {(f.max.x - f.min.x) * 0.5f, (f.max.y - f.min.y) * 0.5f};
    for (int axis = 0; axis < 2; ++axis) {
      for (float sign : {-1.0f, 1.0f}) {
        const Vec3 local = axis == 0 ? Vec3(sign, 0, 0) : Vec3(0, 0, sign);
        const Vec3 dir = tr.rotation() * local;
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(origin, dir, half[axis] + 2, &hit))
            << o->name() << " at " << origin.x << "," << origin.z << " has no side there";
        ASSERT_NEAR(hit.distance, half[axis], 0.1f)
            << o->name() << " at " << origin.x << "," << origin.z;
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 3000);
  // The bridge decks: solid right up to their railings, and nothing past them.
  for (const city::BridgeGeometry& b : city::ThePlanGeometry().bridges) {
    const float y = city::TheCityPlan().ground_height;
    for (Vec2 at : {Vec2((b.deck_min.x + b.deck_max.x) * 0.5f, b.deck_min.y + 0.15f),
                    Vec2((b.deck_min.x + b.deck_max.x) * 0.5f, b.deck_max.y - 0.15f)}) {
      RaycastHit hit;
      ASSERT_TRUE(physics.Raycast({at.x, y + 5, at.y}, {0, -1, 0}, 10, &hit));
      EXPECT_NEAR(hit.point.y, y + b.railing_height, 0.05f) << b.road;
    }
    RaycastHit below;
    const Vec2 past{(b.deck_min.x + b.deck_max.x) * 0.5f, b.deck_max.y + 0.5f};
    ASSERT_TRUE(physics.Raycast({past.x, y + 5, past.y}, {0, -1, 0}, 20, &below));
    EXPECT_LT(below.point.y, y - 2) << b.road << ": the deck reaches past its railing";
  }
}

// The garage's front wall, with the drive to the avenue in front of it.
struct Wall {
  float face_z;
  float x;
};

Wall GarageFront(Scene& scene) {
  const Vec3 p = scene.Find("garage_building")->transform().position();
  return {p.z - 6.2f, p.x - 5};
}

class CarIntoAWall : public ::testing::TestWithParam<float> {};

TEST_P(CarIntoAWall, StopsInFrontOfIt) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  const Wall wall = GarageFront(t.scene());
  GameObject* car = t.scene().Find("main_game_car");
  const float ground = city::TheCityPlan().ground_height;
  t.engine.console().Execute("teleport main_game_car " + std::to_string(wall.x) + " " +
                             std::to_string(ground + 0.7f) + " " + std::to_string(wall.face_z - 5) +
                             " 0");
  t.Step();
  auto* body = car->GetComponent<RigidBody>();
  body->set_velocity({0, 0, GetParam() / 3.6f});
  float deepest = -1e9f;
  for (int i = 0; i < 3 * 60; ++i) {
    t.Step();
    deepest = std::max(deepest, car->transform().position().z);
  }
  // The car's middle is over a metre and a half behind its nose.
  EXPECT_LT(deepest, wall.face_z - 1.5f) << GetParam() << " km/h";
  EXPECT_LT(car->transform().position().z, wall.face_z - 1.5f);
  EXPECT_LT(glm::length(body->velocity()), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, CarIntoAWall, ::testing::Values(30.0f, 60.0f, 100.0f));

// How far `p` stands outside a solid look's footprint (negative inside it).
float Outside(GameObject& o, Vec3 p) {
  const city::SolidFootprint f = city::FootprintOf(*o.GetComponent<MeshRenderer>()->mesh);
  const Vec3 local = o.transform().InverseTransformPoint(p);
  const Vec2 mid = (f.min + f.max) * 0.5f, half = (f.max - f.min) * 0.5f;
  const Vec2 d = glm::abs(Vec2(local.x, local.z) - mid) - half;
  return d.x > 0 || d.y > 0 ? glm::length(glm::max(d, Vec2(0))) : std::max(d.x, d.y);
}

// Walking with the keys (along the camera's heading) into the garage and into the river's
// railing: the walker gets right up to each, so he did walk, and never into it.
TEST(CitySolid, AWalkerPushingIntoAWallStaysOutside) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  const city::CityPlan& plan = city::TheCityPlan();
  const float ground = plan.ground_height;
  GameObject* player = t.scene().Find("main_character_man");
  GameObject* camera = t.scene().Find("Main Camera");
  Input& in = t.engine.input();
  t.Run(1.0);
  Vec3 heading = camera->transform().rotation() * Vec3(0, 0, 1);
  heading.y = 0;
  heading = glm::normalize(heading);
  const auto walk = [&](Vec3 start, const std::function<float(Vec3)>& outside) {
    t.engine.console().Execute("teleport main_character_man " + std::to_string(start.x) + " " +
                               std::to_string(start.y + 1) + " " + std::to_string(start.z));
    t.Run(0.5);
    float nearest = 1e9f;
    in.SetKey("w", true);
    for (int i = 0; i < 4 * 60; ++i) {
      t.Step();
      nearest = std::min(nearest, outside(player->transform().position()));
    }
    in.SetKey("w", false);
    EXPECT_NEAR(player->transform().position().y, ground, 0.3f);
    return nearest;
  };
  // Into the garage from 6 m out, aimed at its middle.
  GameObject& garage = *t.scene().Find("garage_building");
  const Vec3 middle = garage.transform().TransformPoint({-5, 0, 0});
  const float half_diagonal = 9.5f;
  const float garage_gap =
      walk(middle - heading * (half_diagonal + 6), [&](Vec3 p) { return Outside(garage, p); });
  EXPECT_GT(garage_gap, 0.1f) << "he walked into the garage";
  EXPECT_LT(garage_gap, 1.0f) << "he never got to the garage";
  // Into the railing of whichever bank the heading walks into, from 4 m out on the bank.
  const city::WaterPlan& river = plan.water.front();
  const float rail_x = heading.x > 0 ? river.min.x - 0.36f : river.max.x + 0.36f;
  const float side = heading.x > 0 ? -1.0f : 1.0f;  // the bank's side of the railing
  const float rail_gap = walk({rail_x - heading.x * 4 / std::abs(heading.x) * 1.0f, ground, 700},
                              [&](Vec3 p) { return (p.x - rail_x) * side; });
  EXPECT_GT(rail_gap, 0.1f) << "he went past the railing";
  EXPECT_LT(rail_gap, 1.0f) << "he never got to the railing";
}

// Coin spawn points, packs, drops and teleport points all lie where a player can reach them.
TEST(CitySolid, NothingToPickUpOrArriveAtLiesInsideABuildingOrInTheRiver) {
  testing::TestEngine t;
  ASSERT_NO_FATAL_FAILURE(testing::LoadCity(t));
  const city::CityLayout& layout = city::TheCityLayout();
  const city::CityPlan& plan = city::TheCityPlan();
  int checked = 0;
  for (const char* root : {"money_spawn_points", "secret_packs", "part_drops", "teleport_points"}) {
    GameObject* parent = t.scene().Find(root);
    ASSERT_NE(parent, nullptr) << root;
    for (GameObject* o : parent->children()) {
      const Vec3 p = o->transform().position();
      EXPECT_FALSE(layout.Blocked({p.x, p.z}, 0.3f)) << o->name() << " " << p.x << "," << p.z;
      EXPECT_FALSE(plan.IsWater({p.x, p.z})) << o->name();
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
  EXPECT_EQ(t.scene().Find("secret_packs")->children().size(), 20u);
}

// Outside the parks and the country edge, no stretch of open lawn is wider than about 80 m:
// every point of a district is within 40 m of a road, something standing or a dressed patch.
TEST(CityLayout, NoOpenLawnWiderThanEightyMetres) {
  const city::CityLayout& layout = city::TheCityLayout();
  const city::PlanGeometry& geo = city::ThePlanGeometry();
  const city::CityPlan& plan = city::TheCityPlan();
  std::vector<Vec2> marks;
  for (const city::LayoutEntry& e : layout.entries) marks.push_back(e.at);
  for (const city::GroundPatch& p : layout.patches) {
    for (float u = -0.5f; u <= 0.5f; u += 0.25f) {
      for (float v = -0.5f; v <= 0.5f; v += 0.25f) marks.push_back(p.centre + p.size * Vec2(u, v));
    }
  }
  // Marks bucketed in 40 m cells; a point only looks at the cells within 80 m.
  std::map<std::pair<int, int>, std::vector<Vec2>> cells;
  for (Vec2 m : marks)
    cells[{static_cast<int>(std::floor(m.x / 40)), static_cast<int>(std::floor(m.y / 40))}]
        .push_back(m);
  float widest = 0;
  Vec2 where{0, 0};
  // The world's edge is the country's: what is measured starts 20 m inside it.
  for (float x = plan.bounds_min.x + 20; x < plan.bounds_max.x - 20; x += 10) {
    for (float z = plan.bounds_min.y + 20; z < plan.bounds_max.y - 20; z += 10) {
      const Vec2 p{x, z};
      const city::DistrictPlan* d = plan.DistrictAt(p);
      if (!d || d->kind == city::DistrictKind::kPark || geo.NearWater(p, 1)) continue;
      float nearest = geo.DistanceToRoad(p);
      const int cx = static_cast<int>(std::floor(x / 40)),
                cz = static_cast<int>(std::floor(z / 40));
      for (int i = cx - 2; i <= cx + 2; ++i) {
        for (int k = cz - 2; k <= cz + 2; ++k) {
          auto it = cells.find({i, k});
          if (it == cells.end()) continue;
          for (Vec2 m : it->second) nearest = std::min(nearest, glm::length(m - p));
        }
      }
      for (const auto& place : plan.places)
        nearest = std::min(nearest, glm::length(Vec2(place.position.x, place.position.z) - p));
      if (nearest > widest) {
        widest = nearest;
        where = p;
      }
    }
  }
  EXPECT_LT(widest * 2, 80.0f) << widest * 2 << " m of open lawn around " << where.x << ","
                               << where.y;
}

}  // namespace
}  // namespace zv

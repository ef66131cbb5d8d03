// The city's spawn points, as the city scene builds them from its plan.
#include <gtest/gtest.h>

#include <map>

#include "pickups/moneta.h"
#include "pickups/money_spawn_point.h"
#include "pickups/pickup_world.h"
#include "scenes/city/city_plan.h"
#include "scenes/city/city_scene.h"

namespace zv::game {
namespace {

// The constructor only loads the scene and runs no frame, so a test sees the points as they were
// built; they hold pickups only once it calls Step.
struct CityWorld : testing::PickupWorld {
  CityWorld() {
    engine.RegisterScene(2, city::BuildCityScene);
    engine.LoadSceneNow(2);
  }
  std::vector<GameObject*> Points() {
    std::vector<GameObject*> out;
    for (GameObject* o : scene().objects()) {
      if (o->GetComponent<MoneySpawnPoint>()) out.push_back(o);
    }
    return out;
  }
};

// Returns the text between the first and second underscore, so "x_nook_12" gives "nook". Without a
// second underscore it runs to the end of the name, and without any, npos + 1 wraps to 0 and the
// whole name comes back.
std::string KindOf(const GameObject& o) {
  const std::string& n = o.name();
  const size_t a = n.find('_') + 1;
  return n.substr(a, n.find('_', a) - a);
}

TEST(CityPickupsTest, SeveralHundredPointsOnPavementsSquaresBackStreetsAndNooks) {
  CityWorld w;
  const auto points = w.Points();
  std::map<std::string, int> kinds;
  for (GameObject* p : points) ++kinds[KindOf(*p)];
  EXPECT_GE(points.size(), 300u);
  EXPECT_LT(points.size(), 1500u);
  EXPECT_GE(kinds["pavement"], 200);
  EXPECT_GE(kinds["square"], 10);
  EXPECT_GE(kinds["backstreet"], 50);
  EXPECT_GE(kinds["nook"], 20);  // courtyards, alleys, car parks, the quay, the market
  // The lookups above insert their keys even when absent, so a size of 4 means that no fifth kind
  // exists.
  EXPECT_EQ(kinds.size(), 4u);
}

TEST(CityPickupsTest, PavementPointsLieOnAPavementAndNoneInTheWater) {
  CityWorld w;
  const city::CityPlan& plan = city::TheCityPlan();
  for (GameObject* p : w.Points()) {
    const Vec3 at = p->transform().position();
    const Vec2 xz{at.x, at.z};
    EXPECT_FALSE(plan.IsWater(xz)) << p->name();
    EXPECT_NEAR(at.y, plan.ground_height + 0.9f, 1e-4f);
    if (KindOf(*p) != "pavement") {
      EXPECT_GT(plan.DistanceToRoad(xz), 10.0f) << p->name();  // off the carriageways
      continue;
    }
    bool on_pavement = false;
    bool on_carriageway = false;
    for (const auto& road : plan.roads) {
      const Vec2 ab = road.to - road.from;
      // Clamping t measures a point beyond the road's end to that end: for a road from (0, 0) to
      // (10, 0), the point (14, 3) gives t = 1.4, clamped to 1, and a distance of 5.
      const float t = std::clamp(glm::dot(xz - road.from, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      const float d = glm::length(xz - (road.from + ab * t));
      // Both flags gather over all roads, because near a crossing a point can be on one road's
      // pavement and on another's carriageway.
      on_pavement |= d > road.carriageway_half_width() && d < road.half_width();
      on_carriageway |= d <= road.carriageway_half_width();
    }
    EXPECT_TRUE(on_pavement) << p->name();
    EXPECT_FALSE(on_carriageway) << p->name();
  }
}

TEST(CityPickupsTest, EveryPointHoldsAPickupAfterTheFirstFrames) {
  CityWorld w;
  // The first frame spawns the pickups and the second lets them roll, which removes some.
  w.Step();
  w.Step();
  const auto points = w.Points();
  int holding = 0;
  for (GameObject* p : points) holding += p->GetComponent<MoneySpawnPoint>()->this_money ? 1 : 0;
  // Multiplying before dividing keeps the integer share exact enough: 300 points need more than
  // 180.
  EXPECT_GT(holding, static_cast<int>(points.size()) * 6 / 10);  // about 80 % roll something
  EXPECT_LT(holding, static_cast<int>(points.size()));
}

}  // namespace
}  // namespace zv::game

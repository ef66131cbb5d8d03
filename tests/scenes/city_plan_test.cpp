/*
 * Checks the city plan as plain data, without building a scene: fixed start coordinates, named
 * places and generated teleport points are held against its bounds, water, roads and no-exit
 * spans. Ground positions are Vec2 with world z stored in y, so a Vec3 is flattened to {x, z}
 * before each query. The tests only read the plan, so their order does not matter.
 */
#include "scenes/city/city_plan.h"

#include <gtest/gtest.h>

namespace zv::city {
namespace {

bool InBounds(const CityPlan& p, Vec2 xz) {
  return xz.x > p.bounds_min.x && xz.x < p.bounds_max.x && xz.y > p.bounds_min.y &&
         xz.y < p.bounds_max.y;
}

// The saved-game defaults and the rescue points must stand on dry ground in the city.
TEST(CityPlan, StartAndRescuePointsStandOnTheGround) {
  const CityPlan& plan = TheCityPlan();
  const Vec3 points[] = {{774.4f, 20.65f, 1015.8f},
                         {761.1f, 20.8f, 1031.7f},
                         {1273.4f, 21, 958.1f},
                         {1260.6f, 21, 949.1f}};
  for (const Vec3& p : points) {
    const Vec2 xz{p.x, p.z};
    EXPECT_TRUE(InBounds(plan, xz)) << p.x << "," << p.z;
    EXPECT_FALSE(plan.IsWater(xz)) << p.x << "," << p.z;
    // With heights from 20.65 to 21, all four points pass only if the ground lies between 20 and
    // 21.65.
    EXPECT_NEAR(p.y, plan.ground_height, 1.0f);
  }
  EXPECT_EQ(plan.DistrictAt({774.4f, 1015.8f})->name, "old_town");
}

TEST(CityPlan, ReservedPlacesAreOffTheCarriagewaysAndOnLand) {
  const CityPlan& plan = TheCityPlan();
  const char* required[] = {"garage_building",  "interior_door_outside", "interior_door_inside",
                            "interior_room",    "house_agent",           "house1_country",
                            "house2_apartment", "house3_dorm",           "rating_terminal_1",
                            "fountain_square"};
  for (const char* name : required) {
    const PlaceReservation* place = plan.Place(name);
    ASSERT_NE(place, nullptr) << name;
    const Vec2 xz{place->position.x, place->position.z};
    EXPECT_TRUE(InBounds(plan, xz)) << name;
    EXPECT_FALSE(plan.IsWater(xz)) << name;
    for (const auto& road : plan.roads) {
      const Vec2 d = road.to - road.from;
      // Projects the place onto the road's segment, clamped to its ends: for a road from (0,0) to
      // (10,0) and a place at (14,3), 140/100 clamps to 1, giving 5 m to the end point. A
      // zero-length road would divide by zero.
      const float t = glm::clamp(glm::dot(xz - road.from, d) / glm::dot(d, d), 0.0f, 1.0f);
      EXPECT_GT(glm::length(xz - (road.from + d * t)), road.carriageway_half_width())
          << name << " on " << road.name;
    }
  }
  // With no spans, the span loop in the teleport test would pass without checking anything.
  EXPECT_FALSE(plan.no_exit_spans.empty());
  EXPECT_FALSE(plan.water.empty());
}

TEST(CityPlan, TeleportPointsLieOnLanesAwayFromJunctionsAndBridges) {
  const CityPlan& plan = TheCityPlan();
  const auto points = TeleportPoints(plan, 35.0f);
  EXPECT_GT(points.size(), 500u);
  for (const auto& p : points) {
    const Vec2 xz{p.position.x, p.position.z};
    ASSERT_FALSE(plan.IsWater(xz));
    ASSERT_LT(plan.DistanceToRoad(xz), 7.01f);  // on a carriageway
    for (const auto& span : plan.no_exit_spans) {
      ASSERT_FALSE(xz.x > span.min.x && xz.x < span.max.x && xz.y > span.min.y &&
                   xz.y < span.max.y);
    }
  }
  // Some point is within the find-car range of the start, so the first teleport can succeed.
  const Vec2 start{761.1f, 1031.7f};
  bool near_start = false;
  for (const auto& p : points) {
    const float d = glm::length(Vec2(p.position.x, p.position.z) - start);
    // One point strictly between 10 and 40 m is enough.
    near_start |= d > 10 && d < 40;
  }
  EXPECT_TRUE(near_start);
}

}  // namespace
}  // namespace zv::city

// The city's pickups: coin spawn points along both pavements of every street, in rings on
// the squares and parks, on a coarse grid through the blocks and in the city's nooks, all
// taken from the city plan and its layout, never against a wall. Every point shares one
// pickup template.
#include <algorithm>
#include <cmath>
#include <string>

#include "pickups/money_spawn_point.h"
#include "pickups/pickup_prefabs.h"
#include "platform/engine/game_object.h"
#include "scenes/city/city_geometry.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

constexpr float kPavementSpacing = 130.0f;
constexpr float kBackStreetGrid = 150.0f;
constexpr float kBackStreetRoadClearance = 30.0f;
constexpr float kJunctionClearance = 4.0f;
constexpr float kPlaceClearance = 14.0f;
constexpr float kPickupHeight = 0.9f;

struct PointSink {
  Scene& scene;
  GameObject* parent;
  PrefabRef pickup;
  const CityPlan& plan;
  int count = 0;

  void Add(const std::string& kind, Vec2 xz, float yaw) {
    GameObject* o =
        scene.CreateObject("MoneySpawnPoint_" + kind + "_" + std::to_string(count++), parent);
    o->transform().set_position({xz.x, plan.ground_height + kPickupHeight, xz.y});
    o->transform().set_euler_angles({0, yaw, 0});
    o->AddComponent<game::MoneySpawnPoint>()->money_pref = pickup;
  }
};

bool NearPlace(const CityPlan& plan, Vec2 xz) {
  for (const auto& place : plan.places) {
    if (glm::length(Vec2(place.position.x, place.position.z) - xz) < kPlaceClearance) return true;
  }
  return false;
}

bool InBounds(const CityPlan& plan, Vec2 xz) {
  return xz.x > plan.bounds_min.x + 5 && xz.x < plan.bounds_max.x - 5 &&
         xz.y > plan.bounds_min.y + 5 && xz.y < plan.bounds_max.y - 5;
}

// On another road's pavement or carriageway: a junction, where the crossing stays clear.
bool AtJunction(const CityPlan& plan, const RoadPlan& road, Vec2 xz) {
  for (const auto& other : plan.roads) {
    if (&other == &road) continue;
    if (SegmentDistance(xz, other.from, other.to) < other.half_width() + kJunctionClearance)
      return true;
  }
  return false;
}

// Inside or against something solid (a building, a stall, a fence), where nobody could reach.
bool Walled(Vec2 xz) { return TheCityLayout().Blocked(xz, 0.8f); }

void AddPavements(PointSink& sink) {
  const CityPlan& plan = sink.plan;
  for (const auto& road : plan.roads) {
    const Vec2 d = glm::normalize(road.to - road.from);
    const Vec2 right{d.y, -d.x};
    const float length = glm::length(road.to - road.from);
    const float offset = road.carriageway_half_width() + road.sidewalk_width * 0.5f;
    const float yaw = glm::degrees(std::atan2(d.x, d.y));
    for (int side : {1, -1}) {
      // The two pavements are staggered by half a spacing.
      const float first = side == 1 ? kPavementSpacing * 0.5f : kPavementSpacing;
      for (float s = first; s < length; s += kPavementSpacing) {
        const Vec2 at = road.from + d * s + right * (offset * static_cast<float>(side));
        if (plan.IsWater(at) || !InBounds(plan, at) || AtJunction(plan, road, at) ||
            NearPlace(plan, at) || Walled(at)) {
          continue;
        }
        sink.Add("pavement", at, yaw);
      }
    }
  }
}

void AddRing(PointSink& sink, Vec2 centre, float radius, int n) {
  for (int i = 0; i < n; ++i) {
    const float a = glm::radians(360.0f * static_cast<float>(i) / static_cast<float>(n));
    const Vec2 at = centre + Vec2(std::sin(a), std::cos(a)) * radius;
    if (sink.plan.IsWater(at) || sink.plan.DistanceToRoad(at) < 12.0f || Walled(at)) continue;
    sink.Add("square", at, glm::degrees(a));
  }
}

void AddSquares(PointSink& sink) {
  if (const auto* square = sink.plan.Place("fountain_square")) {
    AddRing(sink, {square->position.x, square->position.z}, 16.0f, 10);
  }
  for (const auto& d : sink.plan.districts) {
    if (d.kind != DistrictKind::kPark) continue;
    const Vec2 centre = (d.min + d.max) * 0.5f;
    AddRing(sink, centre, 25.0f, 8);
    AddRing(sink, centre, 55.0f, 12);
  }
}

void AddBackStreets(PointSink& sink) {
  const CityPlan& plan = sink.plan;
  for (float x = plan.bounds_min.x + kBackStreetGrid * 0.5f; x < plan.bounds_max.x;
       x += kBackStreetGrid) {
    for (float z = plan.bounds_min.y + kBackStreetGrid * 0.5f; z < plan.bounds_max.y;
         z += kBackStreetGrid) {
      const Vec2 at{x, z};
      const DistrictPlan* district = plan.DistrictAt(at);
      if (!district || district->kind == DistrictKind::kPark || plan.IsWater(at) ||
          plan.DistanceToRoad(at) < kBackStreetRoadClearance || NearPlace(plan, at) || Walled(at)) {
        continue;
      }
      sink.Add("backstreet", at, 0);
    }
  }
}

// Courtyards, alleys and car parks reward a look round the corner.
void AddNooks(PointSink& sink) {
  for (const Nook& n : TheCityLayout().nooks) {
    if (sink.plan.IsWater(n.at) || NearPlace(sink.plan, n.at) || Walled(n.at)) continue;
    sink.Add("nook", n.at, 0);
  }
}

}  // namespace

void BuildPickups(Scene& scene, CityObjects& /*city*/) {
  const CityPlan& plan = TheCityPlan();
  PointSink sink{scene, scene.CreateObject("money_spawn_points"),
                 game::MakeMonetaPrefab(game::MakeMoneyRingPrefab()), plan};
  AddPavements(sink);
  AddSquares(sink);
  AddBackStreets(sink);
  AddNooks(sink);
}

}  // namespace zv::city

// The ground, the roads and the teleport points along them, and the points along the river
// banks where a walker found in the river bed is put back.
#include <algorithm>

#include "platform/engine/game_object.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {
constexpr float kTeleportSpacing = 35.0f;
constexpr float kBankSpacing = 20.0f;
constexpr float kBankSetBack = 2.0f;  // from the water's edge: behind the railing, clear of lamps
constexpr float kOffRoad = 12.0f;     // from a road's centre line: past the widest carriageway

void BuildRoads(Scene& scene, const CityPlan& plan) {
  GameObject* roads = scene.CreateObject("roads");
  for (const auto& road : plan.roads) {
    GameObject* o = scene.CreateObject(road.name, roads);
    const Vec2 mid = (road.from + road.to) * 0.5f;
    const Vec2 d = road.to - road.from;
    o->transform().set_position({mid.x, plan.ground_height, mid.y});
    o->transform().set_euler_angles({0, glm::degrees(std::atan2(d.x, d.y)), 0});
    o->set_tag("Road");
  }
}

void BuildTeleportPoints(Scene& scene, const CityPlan& plan, CityObjects& city) {
  GameObject* parent = scene.CreateObject("teleport_points");
  int n = 0;
  for (const auto& p : TeleportPoints(plan, kTeleportSpacing)) {
    GameObject* o = scene.CreateObject("teleport_point_" + std::to_string(n++), parent);
    o->transform().set_position(p.position);
    o->transform().set_euler_angles({0, p.yaw, 0});
    city.teleport_points.push_back(o);
  }
}

void BuildBankPoints(Scene& scene, const CityPlan& plan, CityObjects& city) {
  GameObject* parent = scene.CreateObject("bank_points");
  int n = 0;
  for (const WaterPlan& w : plan.water) {
    const float z0 = std::max(w.min.y, plan.bounds_min.y) + kBankSpacing * 0.5f;
    const float z1 = std::min(w.max.y, plan.bounds_max.y);
    for (float z = z0; z < z1; z += kBankSpacing) {
      for (float x : {w.min.x - kBankSetBack, w.max.x + kBankSetBack}) {
        // Not on a carriageway: a bridgehead is the nearest bank to a walker under the bridge.
        if (plan.IsWater({x, z}) || plan.DistanceToRoad({x, z}) < kOffRoad) continue;
        GameObject* o = scene.CreateObject("bank_point_" + std::to_string(n++), parent);
        o->transform().set_position({x, plan.ground_height + 0.5f, z});
        city.bank_points.push_back(o);
      }
    }
  }
}

void BuildPlaces(Scene& scene, const CityPlan& plan) {
  GameObject* parent = scene.CreateObject("reserved_places");
  for (const auto& place : plan.places) {
    GameObject* o = scene.CreateObject(place.name + "_place", parent);
    o->transform().set_position(place.position);
    o->transform().set_euler_angles({0, place.yaw, 0});
  }
}
}  // namespace

void BuildGround(Scene& scene, CityObjects& city) {
  const CityPlan& plan = TheCityPlan();
  city.ground = scene.CreateObject("city_ground");
  city.ground->transform().set_position({0, plan.ground_height, 0});
  city.ground->set_tag("Ground");
  BuildRoads(scene, plan);
  BuildTeleportPoints(scene, plan, city);
  BuildBankPoints(scene, plan, city);
  BuildPlaces(scene, plan);
}

}  // namespace zv::city

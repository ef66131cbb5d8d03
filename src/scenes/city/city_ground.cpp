// The ground, the roads and the teleport points along them.
#include "platform/engine/game_object.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {
constexpr float kTeleportSpacing = 35.0f;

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
  BuildPlaces(scene, plan);
}

}  // namespace zv::city

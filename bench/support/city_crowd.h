// What the city benches add to the game's city: ray-cast cars of the player's kind driving on
// its lanes (inputs set by code, as traffic sets them) and walking capsules on its
// pavements, spread evenly over the city. Header-only: each bench is one program.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/carkit/car_build.h"
#include "platform/carkit/car_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "scenes/city/city_geometry.h"
#include "scenes/city/city_plan.h"

namespace bench {

inline constexpr float kWalkSpeed = 1.2f;

// Up to `count` cars at the city's teleport points (on lanes), heading along them.
inline int AddCityCars(zv::Scene& s, int count, float throttle = 0.6f) {
  if (count <= 0) return 0;
  const auto points = zv::city::TeleportPoints(zv::city::TheCityPlan(), 35.0f);
  const size_t stride = std::max<size_t>(1, points.size() / static_cast<size_t>(count));
  int added = 0;
  for (size_t i = 0; added < count && i < points.size(); i += stride) {
    zv::CarBuild def;
    def.name = "bench_car_" + std::to_string(added++);
    def.position = points[i].position + zv::Vec3(0, 0.3f, 0);
    def.yaw = points[i].yaw;
    auto* cc = zv::BuildCar(s, def)->GetComponent<zv::CarController>();
    cc->player_input = false;
    cc->ai_input = true;
    cc->SetInputs(throttle, 0, false);
  }
  return added;
}

// Up to `count` upright 70 kg capsules at the middles of pavement pieces.
inline std::vector<zv::RigidBody*> AddCityWalkers(zv::Scene& s, int count) {
  std::vector<zv::RigidBody*> out;
  if (count <= 0) return out;
  const auto& g = zv::city::ThePlanGeometry();
  const float y = zv::city::TheCityPlan().ground_height + 0.2f;
  const size_t stride = std::max<size_t>(1, g.pavements.size() / static_cast<size_t>(count));
  for (size_t i = 0; static_cast<int>(out.size()) < count && i < g.pavements.size(); i += stride) {
    const zv::Vec2 m = (g.pavements[i].from + g.pavements[i].to) * 0.5f;
    zv::GameObject* w = s.CreateObject("bench_walker");
    w->set_tag("Human");
    w->transform().set_position({m.x, y, m.y});
    auto* c = w->AddComponent<zv::CapsuleCollider>();
    c->radius = 0.3f;
    c->height = 1.8f;
    c->center = {0, 0.9f, 0};
    auto* rb = w->AddComponent<zv::RigidBody>();
    rb->mass = 70;
    rb->freezeRotation = true;
    rb->allowSleep = false;
    out.push_back(rb);
  }
  return out;
}

// Keeps the walkers walking: one push at every step (or frame).
inline void Walk(const std::vector<zv::RigidBody*>& walkers) {
  for (zv::RigidBody* w : walkers) w->set_velocity({kWalkSpeed, w->velocity().y, 0});
}

}  // namespace bench

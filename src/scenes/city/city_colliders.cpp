// The city's solid ground: the ground at its height with the river's channel left open down
// to the bed, the bridge decks and their railings over it, the raised pavements along every
// road (their kerbs break at crossings and over water), and the water volume that sends a
// car that falls in back to the scene's start.
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

constexpr float kKerbHeight = 0.15f;
constexpr float kKerbStep = 1.0f;  // metres between samples when cutting kerbs at crossings

void BuildGroundMesh(Scene& s, const CityPlan& plan, GameObject* root) {
  GameObject* g = s.CreateObject("ground_collider", root);
  g->set_tag("Ground");
  auto* mesh = g->AddComponent<MeshCollider>();
  const float y = plan.ground_height;
  float x0 = plan.bounds_min.x;
  for (const WaterPlan& w : plan.water) {
    mesh->AddFlat({x0, plan.bounds_min.y}, {w.min.x, plan.bounds_max.y}, y);
    // The channel: its bed and its two banks, facing into the water.
    mesh->AddFlat({w.min.x, w.min.y}, {w.max.x, w.max.y}, w.bed_height);
    mesh->AddQuad({w.min.x, w.bed_height, w.min.y}, {w.min.x, y, w.min.y}, {w.min.x, y, w.max.y},
                  {w.min.x, w.bed_height, w.max.y});
    mesh->AddQuad({w.max.x, w.bed_height, w.max.y}, {w.max.x, y, w.max.y}, {w.max.x, y, w.min.y},
                  {w.max.x, w.bed_height, w.min.y});
    x0 = w.max.x;
  }
  mesh->AddFlat({x0, plan.bounds_min.y}, {plan.bounds_max.x, plan.bounds_max.y}, y);
}

void Box(Scene& s, const std::string& name, GameObject* parent, Vec3 centre, Vec3 size,
         float yaw = 0) {
  GameObject* o = s.CreateObject(name, parent);
  o->transform().set_position(centre);
  o->transform().set_euler_angles({0, yaw, 0});
  o->AddComponent<BoxCollider>()->size = size;
}

void BuildBridges(Scene& s, const CityPlan& plan, GameObject* root) {
  for (const NoExitSpan& span : plan.no_exit_spans) {
    const Vec2 mid = (span.min + span.max) * 0.5f;
    const Vec2 size = span.max - span.min;
    const float y = plan.ground_height;
    Box(s, span.name + "_deck", root, {mid.x, y - 0.5f, mid.y}, {size.x, 1, size.y});
    for (float side : {-1.0f, 1.0f}) {
      Box(s, span.name + "_railing", root, {mid.x, y + 0.5f, mid.y + side * (size.y * 0.5f + 0.2f)},
          {size.x, 1.0f, 0.4f});
    }
  }
}

bool KerbBlocked(const CityPlan& plan, const RoadPlan& road, Vec2 at) {
  if (plan.IsWater(at)) return true;
  for (const RoadPlan& other : plan.roads) {
    if (&other == &road) continue;
    const Vec2 ab = other.to - other.from;
    const float t = std::clamp(glm::dot(at - other.from, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    if (glm::length(at - (other.from + ab * t)) < other.carriageway_half_width() + 0.5f)
      return true;
  }
  return false;
}

// One pavement strip per side of a road, split where it meets another road or the river.
void BuildPavements(Scene& s, const CityPlan& plan, GameObject* root) {
  int n = 0;
  for (const RoadPlan& road : plan.roads) {
    const Vec2 d = glm::normalize(road.to - road.from);
    const Vec2 right{d.y, -d.x};
    const float length = glm::length(road.to - road.from);
    const float yaw = glm::degrees(std::atan2(d.x, d.y));
    const float offset = road.carriageway_half_width() + road.sidewalk_width * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
      float start = -1;
      for (float t = 0; t <= length + kKerbStep; t += kKerbStep) {
        const float u = std::min(t, length);
        const Vec2 at = road.from + d * u + right * (offset * side);
        const bool blocked = t > length || KerbBlocked(plan, road, at);
        if (!blocked && start < 0) start = u;
        if (blocked && start >= 0) {
          const float len = u - start;
          if (len > 0.5f) {
            const Vec2 c = road.from + d * (start + len * 0.5f) + right * (offset * side);
            Box(s, "pavement_" + std::to_string(n++), root,
                {c.x, plan.ground_height + kKerbHeight * 0.5f, c.y},
                {road.sidewalk_width, kKerbHeight, len}, yaw);
          }
          start = -1;
        }
      }
    }
  }
}

void BuildWater(Scene& s, const CityPlan& plan, GameObject* root) {
  for (const WaterPlan& w : plan.water) {
    GameObject* o = s.CreateObject(w.name + "_water", root);
    o->set_tag("Water");
    const Vec2 mid = (w.min + w.max) * 0.5f;
    o->transform().set_position({mid.x, (w.bed_height + w.surface_height) * 0.5f, mid.y});
    auto* c = o->AddComponent<BoxCollider>();
    c->size = {w.max.x - w.min.x, w.surface_height - w.bed_height, w.max.y - w.min.y};
    c->is_trigger = true;
  }
}

}  // namespace

void BuildCityColliders(Scene& scene, CityObjects&) {
  const CityPlan& plan = TheCityPlan();
  GameObject* root = scene.CreateObject("city_colliders");
  BuildGroundMesh(scene, plan, root);
  BuildBridges(scene, plan, root);
  BuildPavements(scene, plan, root);
  BuildWater(scene, plan, root);
}

}  // namespace zv::city

// The city's solid ground: the ground at its height with the river's channel left open down
// to the bed, the bridge decks and their railings over it (the same boxes their looks are
// made of), the raised pavements of the plan geometry in one mesh, and the water volume
// that sends a car that falls in back to the scene's start. What stands on the ground is
// made solid from its looks in city_solids.cpp.
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "scenes/city/city_geometry.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

constexpr float kKerbHeight = 0.15f;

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

void BuildBridges(Scene& s, const PlanGeometry& geo, GameObject* root) {
  GameObject* o = s.CreateObject("bridge_colliders", root);
  o->transform().set_position({0, geo.plan().ground_height, 0});
  auto* mesh = o->AddComponent<MeshCollider>();
  for (const BridgeGeometry& br : geo.bridges) {
    const Vec2 mid = (br.deck_min + br.deck_max) * 0.5f, size = br.deck_max - br.deck_min;
    mesh->AddBox({mid.x, br.deck_top - 0.65f, mid.y}, {size.x, 1.3f, size.y});
    for (float side : {-1.0f, 1.0f}) {
      const float z = mid.y + side * (size.y * 0.5f - br.railing_width * 0.5f);
      mesh->AddBox({mid.x, br.deck_top + br.railing_height * 0.5f, z},
                   {size.x, br.railing_height, br.railing_width});
    }
  }
}

// Every pavement piece as a raised slab; its kerbs break at crossings.
void BuildPavements(Scene& s, const PlanGeometry& geo, GameObject* root) {
  GameObject* o = s.CreateObject("pavement_colliders", root);
  o->transform().set_position({0, geo.plan().ground_height, 0});
  auto* mesh = o->AddComponent<MeshCollider>();
  for (const PavementPiece& p : geo.pavements) {
    const Vec2 mid = (p.from + p.to) * 0.5f, d = p.to - p.from;
    mesh->AddBox({mid.x, kKerbHeight * 0.5f, mid.y}, {p.width, kKerbHeight, glm::length(d)},
                 glm::degrees(std::atan2(d.x, d.y)));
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
  BuildBridges(scene, ThePlanGeometry(), root);
  BuildPavements(scene, ThePlanGeometry(), root);
  BuildWater(scene, plan, root);
}

}  // namespace zv::city

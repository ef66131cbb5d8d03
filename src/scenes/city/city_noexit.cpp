// No-exit zones on the bridges: trigger volumes over each span of the plan, on a layer that
// sees only the player's car, so pedestrians and traffic do not flip the shared flag.
#include "car/car_noexit_collider_controll.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {
constexpr int kPlayerCarLayer = 8;
constexpr int kNoExitLayer = 9;
constexpr int kCarTriggerLayer = 10;

void SetLayers(PhysicsWorld& w) {
  for (int l = 0; l < 32; ++l) {
    w.SetLayersCollide(kNoExitLayer, l, l == kPlayerCarLayer);
    w.SetLayersCollide(kCarTriggerLayer, l, l == 0);
  }
}
}  // namespace

void BuildNoExitZones(Scene& scene, CityObjects&) {
  if (PhysicsWorld* w = PhysicsWorld::Of(scene.engine())) SetLayers(*w);
  const CityPlan& plan = TheCityPlan();
  GameObject* root = scene.CreateObject("no_exit_zones");
  for (const NoExitSpan& span : plan.no_exit_spans) {
    GameObject* zone = scene.CreateObject(span.name + "_noexit", root);
    zone->set_layer(kNoExitLayer);
    const Vec2 mid = (span.min + span.max) * 0.5f;
    zone->transform().set_position({mid.x, plan.ground_height + 2, mid.y});
    auto* c = zone->AddComponent<BoxCollider>();
    c->size = {span.max.x - span.min.x, 4, span.max.y - span.min.y};
    c->is_trigger = true;
    zone->AddComponent<game::Car_noexit_collider_controll>();
  }
}

}  // namespace zv::city

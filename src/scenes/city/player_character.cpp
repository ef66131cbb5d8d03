// The player on foot: the scene's male character, always the player in the city. A capsule
// body walked by the car kit's character control; its trigger handler ties it to the car.
#include "platform/carkit/character_control.h"
#include "platform/carkit/player_trigger_handler.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

void BuildPlayer(Scene& scene, CityObjects& city) {
  GameObject* man = scene.CreateObject("main_character_man");
  man->set_tag("Player");
  man->transform().set_position({761.1f, 20.8f, 1031.7f});
  man->transform().set_euler_angles({0, 135, 0});
  auto* capsule = man->AddComponent<CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 1.4f;
  capsule->center = {0, 1.1f, 0};
  capsule->friction = 0;
  auto* body = man->AddComponent<RigidBody>();
  body->mass = 75;
  body->freezeRotation = true;
  body->allowSleep = false;
  man->AddComponent<CharacterControl>();
  auto* handler = man->AddComponent<PlayerTriggerHandler>();
  handler->car = city.car;
  handler->spawn_point = city.car_spawn_point;
  handler->driver_door = city.car->FindChild("car_FL_door");
  scene.CreateObject("man_model", man);
  city.player = man;
}

}  // namespace zv::city

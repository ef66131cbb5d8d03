// The player's car: its body and the points the game binds to it.
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

void BuildPlayerCar(Scene& scene, CityObjects& city) {
  GameObject* car = scene.CreateObject("main_game_car");
  car->set_tag("Vehicle");
  car->transform().set_position({774.4f, 20.65f, 1015.8f});
  car->transform().set_euler_angles({0, 45, 0});
  city.car = car;

  // Beside the driver's door (left side); moves with the car.
  city.car_spawn_point = scene.CreateObject("carpoint_player_spawn", car);
  city.car_spawn_point->transform().set_local_position({-1.6f, 0.1f, 0.3f});

  city.horn = scene.CreateObject("horn", car);
  auto* horn = city.horn->AddComponent<AudioSource>();
  horn->clip = "horn";
  horn->spatial_blend = 1.0f;
  city.horn_2 = scene.CreateObject("horn_2", car);
  auto* horn2 = city.horn_2->AddComponent<AudioSource>();
  horn2->clip = "horn";
  horn2->loop = true;
  horn2->spatial_blend = 1.0f;
}

}  // namespace zv::city

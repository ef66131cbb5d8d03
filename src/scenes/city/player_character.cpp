// The player on foot: the scene's male character, always the player in the city.
#include "platform/engine/game_object.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

void BuildPlayer(Scene& scene, CityObjects& city) {
  GameObject* man = scene.CreateObject("main_character_man");
  man->set_tag("Player");
  man->transform().set_position({761.1f, 20.8f, 1031.7f});
  man->transform().set_euler_angles({0, 135, 0});
  city.player = man;
}

}  // namespace zv::city

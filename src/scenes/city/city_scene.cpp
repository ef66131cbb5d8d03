#include "scenes/city/city_scene.h"

#include "scenes/city/city_objects.h"

namespace zv::city {

void BuildCityScene(Scene& scene) {
  CityObjects city;
  BuildGround(scene, city);
  BuildPlayerCar(scene, city);
  BuildPlayer(scene, city);
  BuildCameras(scene, city);
  BuildHud(scene, city);
  BuildControllers(scene, city);  // last: binds what the others made
  BuildPickups(scene, city);
  BuildPrompts(scene, city);
  BuildRealEstate(scene, city);
}

}  // namespace zv::city

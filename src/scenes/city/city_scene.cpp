#include "scenes/city/city_scene.h"

#include "scenes/city/city_objects.h"
#include "scenes/city/city_solids.h"
#include "scenes/common/ui_build.h"

namespace zv::city {

void BuildCityScene(Scene& scene) {
  CityObjects city;
  BuildGround(scene, city);
  BuildCityColliders(scene, city);
  BuildNavigation(scene, city);
  BuildPlayerCar(scene, city);
  BuildPlayer(scene, city);
  BuildCameras(scene, city);
  BuildPedestrians(scene, city);
  BuildTraffic(scene, city);
  BuildHud(scene, city);
  BuildCityVisuals(scene, city);
  BuildControllers(scene, city);  // last: binds what the others made
  BuildDrivingControls(scene, city);
  BuildNoExitZones(scene, city);
  BuildInterior(scene, city);
  BuildPickups(scene, city);
  BuildPrompts(scene, city);
  BuildRealEstate(scene, city);
  BuildMinimapMarks(scene);
  BuildGarage(scene, city);          // after the controllers: binds the garage and its tuning
  BuildAds(scene, city);             // after the garage: binds the shop's advert slot
  BuildPropVisuals(scene, city);     // dresses the props the builders above left bare
  BuildStreetProps(scene, city);     // after the fountain: its water's switch
  BuildSolidColliders(scene, city);  // every solid look above gets its collider
  BuildPresentation(scene, city);    // last: binds and sorts what the others made
  scenes::BuildSceneFadeIn(scene, 1.0f);
}

}  // namespace zv::city

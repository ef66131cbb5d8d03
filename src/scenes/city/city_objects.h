// The objects the city's builders hand each other while the scene is put together. Valid
// only during the build; components keep ObjectRef/Ref fields instead.
#pragma once

#include <vector>

#include "platform/engine/scene.h"

namespace zv::city {

struct CityObjects {
  GameObject* ground = nullptr;
  GameObject* car = nullptr;
  GameObject* car_spawn_point = nullptr;  // "carpoint_player_spawn"
  GameObject* player = nullptr;           // "main_character_man"
  GameObject* camera = nullptr;           // "Main Camera"
  GameObject* canvas = nullptr;           // root of the interface
  GameObject* minimap_icon = nullptr;
  GameObject* minimap_backflash = nullptr;
  GameObject* find_car_button = nullptr;
  GameObject* find_car_error_panel = nullptr;
  GameObject* text_near_road1 = nullptr;
  GameObject* text_near_road2 = nullptr;
  GameObject* horn = nullptr;
  GameObject* horn_2 = nullptr;
  GameObject* horn_button = nullptr;
  GameObject* game_controller = nullptr;
  GameObject* garage_controller = nullptr;
  GameObject* game_control = nullptr;
  std::vector<GameObject*> teleport_points;
  std::vector<GameObject*> bank_points;
};

// Each builder adds its part of the city and records what others bind to.
void BuildGround(Scene& scene, CityObjects& city);
void BuildPlayerCar(Scene& scene, CityObjects& city);
void BuildPlayer(Scene& scene, CityObjects& city);
void BuildCameras(Scene& scene, CityObjects& city);
void BuildHud(Scene& scene, CityObjects& city);
void BuildControllers(Scene& scene, CityObjects& city);
// Meshes, lights and cameras for what the others built, the generated city, the minimap and
// the on-screen touch controls.
void BuildCityVisuals(Scene& scene, CityObjects& city);
void BuildTouchControls(Scene& scene, CityObjects& city);
void BuildCityColliders(Scene& scene, CityObjects& city);
void BuildDrivingControls(Scene& scene, CityObjects& city);
void BuildNoExitZones(Scene& scene, CityObjects& city);
void BuildInterior(Scene& scene, CityObjects& city);
void BuildPickups(Scene& scene, CityObjects& city);
void BuildPrompts(Scene& scene, CityObjects& city);
void BuildGarage(Scene& scene, CityObjects& city);
void BuildRealEstate(Scene& scene, CityObjects& city);
// The advertising front, the watch button and the rating terminal (after the garage).
void BuildAds(Scene& scene, CityObjects& city);
// The houses' marks on the minimap, once the houses exist.
void BuildMinimapMarks(Scene& scene);
// Meshes and glows for the props left without a renderer (pickups, people, houses, drops).
void BuildPropVisuals(Scene& scene, CityObjects& city);
// The navigation mesh for the scene's walkers (city_navigation.cpp).
void BuildNavigation(Scene& scene, CityObjects& city);
// The pedestrian templates, the kit's spawner "traffic_spawner" and the talking pairs.
inline constexpr int kCityPedestrians = 24;
std::vector<PrefabRef> PedestrianTemplates();
void BuildPedestrians(Scene& scene, CityObjects& city);
// The traffic: lanes, lights and the spawner's car half (after the pedestrians' spawner).
void BuildTraffic(Scene& scene, CityObjects& city);
// Breakable street props, the spinners and the fountain's switch (after the prop visuals).
void BuildStreetProps(Scene& scene, CityObjects& city);
// Screen fitting, the cameras' layer distances and the garage swipe; after all the others.
void BuildPresentation(Scene& scene, CityObjects& city);

}  // namespace zv::city

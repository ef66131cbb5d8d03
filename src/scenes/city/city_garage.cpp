// The garage: a room standing at the garage place of the city plan with the display car on
// its floor, the garage camera and three lights; the tuning parts (wheel sets, spoilers,
// shared paints) on both cars; and every binding of Garage_controller and Upgrade_tuning.
// Runs after BuildControllers, onto whose "Garage_controller" object it adds the tuning
// component and the interface's click source.
#include <array>
#include <string>

#include "garage/display_car_drop.h"
#include "garage/garage_controller.h"
#include "garage/tuning_part_looks.h"
#include "garage/upgrade_tuning.h"
#include "platform/audio/audio_source.h"
#include "platform/carkit/wheel_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/net/link_service.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/city/car_shape.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

// The interface builders (city_garage_ui.cpp, city_garage_tuning_ui.cpp) and the drops and
// packs (city_drops_packs.cpp).
void DressGarage(Scene& scene, GameObject* city_car, GameObject& room,
                 game::Upgrade_tuning& tuning);
void BuildGarageInterface(Scene& scene, CityObjects& city, game::Garage_controller& garage);
void BuildTuningInterface(Scene& scene, GameObject& tuning_panel, game::Upgrade_tuning& tuning);
GameObject* GarageTuningPanel(Scene& scene);
void BuildDropsAndPacks(Scene& scene);

namespace {

constexpr float kRoomLift = 1.5f;  // the room's origin above its floor
constexpr std::array<const char*, 4> kCorners{"FL", "FR", "BL", "BR"};
constexpr std::array<const char*, 4> kColliderNames{
    "wheel_FLWheelCollider", "wheel_FRWheelCollider", "wheel_BLWheelCollider",
    "wheel_BRWheelCollider"};
// Wheel mounts of the cars, by corner (x right, z forward).
constexpr std::array<Vec3, 4> kWheelMounts{Vec3{-0.78f, 0.05f, 1.35f}, Vec3{0.78f, 0.05f, 1.35f},
                                           Vec3{-0.78f, 0.05f, -1.3f}, Vec3{0.78f, 0.05f, -1.3f}};

GameObject* Child(Scene& scene, const std::string& name, GameObject* parent,
                  Vec3 local = {0, 0, 0}) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform().set_local_position(local);
  return o;
}

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The city car's four wheel colliders; made here only when the car was built without them.
void EnsureWheelColliders(Scene& scene, GameObject& car) {
  for (size_t c = 0; c < kColliderNames.size(); ++c) {
    bool found = false;
    for (GameObject* child : car.children()) found = found || child->name() == kColliderNames[c];
    if (found) continue;
    Child(scene, kColliderNames[c], &car, kWheelMounts[c])->AddComponent<WheelCollider>();
  }
}

GameObject* DirectChild(GameObject& parent, const std::string& name) {
  for (GameObject* child : parent.children()) {
    if (child->name() == name) return child;
  }
  return nullptr;
}

// The car's own wheel-set and spoiler objects when the car was built with them, else made
// here: the wheel sets under the kit's wheel pivots (which turn and spin them) in place of
// the pivot's plain wheel, or at the wheel mounts on a car without pivots.
GameObject* FindOrMake(Scene& scene, GameObject& car, const std::string& name, GameObject* parent,
                       Vec3 local) {
  if (GameObject* existing = car.FindChild(name)) return existing;
  return Child(scene, name, parent, local);
}

void BuildCityCarParts(Scene& scene, GameObject& car, game::Upgrade_tuning& tuning) {
  EnsureWheelColliders(scene, car);
  GameObject* loose_wheels = nullptr;
  for (size_t c = 0; c < kCorners.size(); ++c) {
    GameObject* pivot = DirectChild(car, std::string("wheel_") + kCorners[c]);
    if (pivot) {
      if (auto* plain = pivot->GetComponent<MeshRenderer>()) plain->set_enabled(false);
    } else if (!loose_wheels) {
      loose_wheels = Child(scene, "game_car_wheels", &car);
    }
    for (int set = 1; set <= 6; ++set) {
      tuning.game_wheel[static_cast<size_t>(set)][c] = FindOrMake(
          scene, car, "game_wheel_" + Two(set) + "_" + kCorners[c], pivot ? pivot : loose_wheels,
          pivot ? Vec3{0, 0, 0} : kWheelMounts[c] + Vec3{0, -0.2f, 0});
    }
  }
  for (int s = 1; s <= 3; ++s) {
    tuning.game_car_spoiler[static_cast<size_t>(s)] = FindOrMake(
        scene, car, "game_car_spoiler" + std::to_string(s), &car, car_shape::kSpoilerMount);
  }
}

void BuildDisplayCar(Scene& scene, GameObject& room, game::Upgrade_tuning& tuning) {
  GameObject* car = Child(scene, "garage_car", &room, {-6.35f, -kRoomLift, 0.3f});
  car->transform().set_local_euler_angles({0, 30, 0});
  car->AddComponent<game::DisplayCarDrop>()->floor_height =
      room.transform().position().y - kRoomLift;
  tuning.garage_car = car;
  GameObject* body = Child(scene, "garage_car_body", car, {-0.06f, 0.5f, 0.121f});
  tuning.garage_car_body = body;
  for (int set = 1; set <= 6; ++set) {
    GameObject* group = Child(scene, "garage_group_wheels" + std::to_string(set), car);
    for (size_t c = 0; c < kCorners.size(); ++c) {
      Child(scene, "garage_wheel_" + Two(set) + "_" + kCorners[c], group,
            kWheelMounts[c] + Vec3{0, 0.34f, 0});
    }
    tuning.garage_group_wheels[static_cast<size_t>(set)] = group;
  }
  for (int s = 1; s <= 3; ++s) {
    tuning.garage_car_spoiler[static_cast<size_t>(s)] =
        Child(scene, "garage_car_spoiler" + std::to_string(s), body, car_shape::kSpoilerMount);
  }
}

// The room (its shell is dressed in city_garage_looks.cpp), the camera looking at the
// display car and the three lights (off until the garage is first opened).
GameObject* BuildRoom(Scene& scene, game::Garage_controller& garage) {
  const PlaceReservation* place = TheCityPlan().Place("garage_building");
  GameObject* room = scene.CreateObject("garage_room");
  room->transform().set_position(place->position + Vec3{0, kRoomLift, 0});
  room->transform().set_euler_angles({0, place->yaw, 0});

  GameObject* camera = Child(scene, "garage_camera", room, {-2.2f, 0.2f, -5.2f});
  camera->transform().set_local_euler_angles(
      {19, -45, 0});  // the car right of the stats panel, above the tuning strip
  garage.garage_camera = camera;
  garage.garage_light = Child(scene, "garage_light", room, {-6, 3.5f, -3});
  garage.garage_light_lamps = Child(scene, "garage_light_lamps", room, {-6, 4.2f, 2});
  garage.garage_light_ceiling = Child(scene, "garage_light_ceiling", room, {-6, 4.4f, 0});
  return room;
}

}  // namespace

void BuildGarage(Scene& scene, CityObjects& city) {
  GameObject* controller = scene.Find("Garage_controller");
  if (!controller) return;
  auto* garage = controller->GetComponent<game::Garage_controller>();
  if (!controller->GetComponent<AudioSource>()) controller->AddComponent<AudioSource>();
  auto* tuning = controller->AddComponent<game::Upgrade_tuning>();
  // The word on a tile the player already owns, in each language.
  tuning->select_text_eng = "owned";
  tuning->select_text_rus = "куплено";
  // The city car's own paint and glass become the shared ones of both cars.
  auto* body_renderer = city.car ? city.car->GetComponent<MeshRenderer>() : nullptr;
  GameObject* windows = city.car ? city.car->FindChild("car_windows") : nullptr;
  auto* glass_renderer = windows ? windows->GetComponent<MeshRenderer>() : nullptr;
  tuning->car_body = body_renderer && body_renderer->shared_material
                         ? body_renderer->shared_material
                         : MakeMaterial("car_body", {1, 1, 1, 1});
  tuning->car_glass =
      glass_renderer && glass_renderer->shared_material
          ? glass_renderer->shared_material
          : MakeMaterial("car_glass", {0, 0, 0, 0.3f}, Material::Blend::kTransparent);
  tuning->car_glass->blend = Material::Blend::kTransparent;

  garage->main_camera = city.camera;
  if (GameObject* map = scene.Find("minimap_camera")) {
    garage->minimap = map->GetComponent<game::MinimapView>();
  }
  garage->main_car = city.car;
  garage->privacy_policy_link = net::LinkService::Of(scene.engine()).settings().privacy_policy;
  tuning->main_game_car = city.car;
  if (city.car) BuildCityCarParts(scene, *city.car, *tuning);

  GameObject* room = BuildRoom(scene, *garage);
  BuildDisplayCar(scene, *room, *tuning);
  game::RegisterTuningPartPictures();
  DressGarage(scene, city.car, *room, *tuning);
  BuildGarageInterface(scene, city, *garage);
  if (GameObject* panel = GarageTuningPanel(scene)) BuildTuningInterface(scene, *panel, *tuning);
  BuildDropsAndPacks(scene);
}

}  // namespace zv::city

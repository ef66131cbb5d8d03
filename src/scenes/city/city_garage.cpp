// The garage: a room standing at the garage place of the city plan with the display car on
// its floor, the garage camera and three lights; the tuning parts (wheel sets, spoilers,
// shared paints) on both cars; and every binding of Garage_controller and Upgrade_tuning.
// Runs after BuildControllers, onto whose "Garage_controller" object it adds the tuning
// component and the interface's click source.
#include <array>
#include <string>

#include "garage/car_paint.h"
#include "garage/display_car_drop.h"
#include "garage/garage_controller.h"
#include "garage/upgrade_tuning.h"
#include "platform/audio/audio_source.h"
#include "platform/carkit/wheel_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/net/link_service.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

// The interface builders (city_garage_ui.cpp, city_garage_tuning_ui.cpp) and the drops and
// packs (city_drops_packs.cpp).
void BuildGarageInterface(Scene& scene, CityObjects& city, game::Garage_controller& garage);
void BuildTuningInterface(Scene& scene, GameObject& tuning_panel, game::Upgrade_tuning& tuning);
GameObject* GarageTuningPanel(Scene& scene);
void BuildDropsAndPacks(Scene& scene);

namespace {

constexpr float kRoomLift = 1.5f;  // the room's origin above its floor
constexpr std::array<const char*, 4> kCorners{"FL", "FR", "BL", "BR"};
constexpr std::array<const char*, 4> kColliderNames{"wheel_FLWheelCollider", "wheel_FRWheelCollider",
                                                    "wheel_BLWheelCollider", "wheel_BRWheelCollider"};
// Wheel mounts of the cars, by corner (x right, z forward).
constexpr std::array<Vec3, 4> kWheelMounts{Vec3{-0.78f, 0.05f, 1.35f}, Vec3{0.78f, 0.05f, 1.35f},
                                           Vec3{-0.78f, 0.05f, -1.3f}, Vec3{0.78f, 0.05f, -1.3f}};

GameObject* Child(Scene& scene, const std::string& name, GameObject* parent, Vec3 local = {0, 0, 0}) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform().set_local_position(local);
  return o;
}

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Each wheel set is its own wheel: diameter, width (x) and tyre profile differ, from the
// steel 16" of set 1 to the wide 19" of set 6.
constexpr std::array<Vec3, 7> kWheelScales{Vec3{1, 1, 1},        Vec3{0.22f, 0.64f, 0.64f},
                                           Vec3{0.24f, 0.67f, 0.67f}, Vec3{0.25f, 0.7f, 0.7f},
                                           Vec3{0.3f, 0.67f, 0.67f},  Vec3{0.27f, 0.71f, 0.71f},
                                           Vec3{0.32f, 0.74f, 0.74f}};
// Spoilers 1..3: a boot lip, a ducktail and a tall wing.
constexpr std::array<Vec3, 4> kSpoilerScales{Vec3{1, 1, 1}, Vec3{1.5f, 0.05f, 0.2f},
                                             Vec3{1.6f, 0.15f, 0.35f}, Vec3{1.8f, 0.4f, 0.4f}};

void Shape(GameObject& o, Vec3 scale) { o.transform().set_local_scale(scale); }

// The city car's four wheel colliders; made here only when the car was built without them.
void EnsureWheelColliders(Scene& scene, GameObject& car) {
  for (size_t c = 0; c < kColliderNames.size(); ++c) {
    bool found = false;
    for (GameObject* child : car.children()) found = found || child->name() == kColliderNames[c];
    if (found) continue;
    Child(scene, kColliderNames[c], &car, kWheelMounts[c])->AddComponent<WheelCollider>();
  }
}

void BuildCityCarParts(Scene& scene, GameObject& car, game::Upgrade_tuning& tuning) {
  EnsureWheelColliders(scene, car);
  GameObject* wheels = Child(scene, "game_car_wheels", &car);
  for (int set = 1; set <= 6; ++set) {
    for (size_t c = 0; c < kCorners.size(); ++c) {
      GameObject* w = Child(scene, "game_wheel_" + Two(set) + "_" + kCorners[c], wheels,
                            kWheelMounts[c] + Vec3{0, -0.05f, 0});
      Shape(*w, kWheelScales[static_cast<size_t>(set)]);
      tuning.game_wheel[static_cast<size_t>(set)][c] = w;
    }
  }
  for (int s = 1; s <= 3; ++s) {
    GameObject* sp = Child(scene, "game_car_spoiler" + std::to_string(s), &car, {0, 1.05f, -2.05f});
    Shape(*sp, kSpoilerScales[static_cast<size_t>(s)]);
    tuning.game_car_spoiler[static_cast<size_t>(s)] = sp;
  }
  auto* paint = car.AddComponent<game::CarPaint>();
  paint->body = tuning.car_body;
  paint->glass = tuning.car_glass;
}

void BuildDisplayCar(Scene& scene, GameObject& room, game::Upgrade_tuning& tuning) {
  GameObject* car = Child(scene, "garage_car", &room, {-6.35f, -kRoomLift, 0.3f});
  car->transform().set_local_euler_angles({0, 30, 0});
  car->AddComponent<game::DisplayCarDrop>()->floor_height = room.transform().position().y - kRoomLift;
  tuning.garage_car = car;
  GameObject* body = Child(scene, "garage_car_body", car, {-0.06f, 0.5f, 0.121f});
  tuning.garage_car_body = body;
  auto* paint = body->AddComponent<game::CarPaint>();
  paint->body = tuning.car_body;
  paint->glass = tuning.car_glass;
  for (int set = 1; set <= 6; ++set) {
    GameObject* group = Child(scene, "garage_group_wheels" + std::to_string(set), car);
    for (size_t c = 0; c < kCorners.size(); ++c) {
      GameObject* w = Child(scene, "garage_wheel_" + Two(set) + "_" + kCorners[c], group,
                            kWheelMounts[c] + Vec3{0, 0.29f, 0});
      Shape(*w, kWheelScales[static_cast<size_t>(set)]);
    }
    tuning.garage_group_wheels[static_cast<size_t>(set)] = group;
  }
  for (int s = 1; s <= 3; ++s) {
    GameObject* sp = Child(scene, "garage_car_spoiler" + std::to_string(s), body, {0, 0.55f, -2.05f});
    Shape(*sp, kSpoilerScales[static_cast<size_t>(s)]);
    tuning.garage_car_spoiler[static_cast<size_t>(s)] = sp;
  }
}

// The room: floor, walls, a roller door, the camera looking at the display car and the
// three lights (off until the garage is first opened).
GameObject* BuildRoom(Scene& scene, game::Garage_controller& garage) {
  const PlaceReservation* place = TheCityPlan().Place("garage_building");
  GameObject* room = scene.CreateObject("garage_room");
  room->transform().set_position(place->position + Vec3{0, kRoomLift, 0});
  room->transform().set_euler_angles({0, place->yaw, 0});
  Shape(*Child(scene, "garage_floor", room, {-5, -kRoomLift, 0}), {14, 0.1f, 12});
  Shape(*Child(scene, "garage_wall_back", room, {-5, 1.5f, 6}), {14, 6, 0.2f});
  Shape(*Child(scene, "garage_wall_left", room, {-12, 1.5f, 0}), {0.2f, 6, 12});
  Shape(*Child(scene, "garage_wall_right", room, {2, 1.5f, 0}), {0.2f, 6, 12});
  Shape(*Child(scene, "garage_ceiling", room, {-5, 4.5f, 0}), {14, 0.1f, 12});
  Shape(*Child(scene, "garage_roller_door", room, {-5, 1.5f, -6}), {6, 6, 0.1f});

  GameObject* camera = Child(scene, "garage_camera", room, {-2.2f, 0.2f, -5.2f});
  camera->transform().set_local_euler_angles({8, -25, 0});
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
  tuning->car_body = game::MakeSharedPaint("car_body", {1, 1, 1, 1});
  tuning->car_glass = game::MakeSharedPaint("car_glass", {0, 0, 0, 0.3f});

  garage->main_camera = city.camera;
  garage->main_car = city.car;
  garage->privacy_policy_link = net::LinkService::Of(scene.engine()).settings().privacy_policy;
  tuning->main_game_car = city.car;
  if (city.car) BuildCityCarParts(scene, *city.car, *tuning);

  GameObject* room = BuildRoom(scene, *garage);
  BuildDisplayCar(scene, *room, *tuning);
  BuildGarageInterface(scene, city, *garage);
  if (GameObject* panel = GarageTuningPanel(scene)) BuildTuningInterface(scene, *panel, *tuning);
  BuildDropsAndPacks(scene);
}

}  // namespace zv::city

// The player's car: a car-kit car with its openable parts (boot, bonnet, three doors and the
// driver's door, hinged at a closed orientation of (-90, 0, 0)), the trigger volumes the
// player stands in to open them or get in, six wheel sets and three spoilers for the
// garage's tuning, the exhaust and nitro effects, the camera's switch points, and the sounds.
#include <utility>

#include "car/exhaust_gas_control.h"
#include "car/nitro.h"
#include "garage/upgrade_levels.h"
#include "platform/audio/audio_source.h"
#include "platform/carkit/car_build.h"
#include "platform/carkit/car_controller.h"
#include "platform/carkit/vehicle_view.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "scenes/city/car_shape.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

namespace {

// Physics layers: the no-exit zones see only the player's car (city_noexit.cpp), the car's
// volumes only the player (layer 0).
constexpr int kPlayerCarLayer = 8;
constexpr int kCarTriggerLayer = 10;

GameObject* Child(Scene& s, const std::string& name, GameObject* parent, Vec3 local) {
  GameObject* o = s.CreateObject(name, parent);
  o->transform().set_local_position(local);
  return o;
}

void Hinged(Scene& s, const char* name, GameObject* car, Vec3 hinge) {
  Child(s, name, car, hinge)->transform().set_local_euler_angles({-90, 0, 0});
}

void Volume(Scene& s, const char* name, const char* tag, GameObject* car, Vec3 local,
            Vec3 size = {1.3f, 2.0f, 1.0f}) {
  GameObject* v = Child(s, name, car, local);
  v->set_tag(tag);
  v->set_layer(kCarTriggerLayer);
  auto* c = v->AddComponent<BoxCollider>();
  c->size = size;
  c->is_trigger = true;
}

void Sound(Scene& s, const char* name, GameObject* car, const char* clip, bool loop = false) {
  auto* a = Child(s, name, car, {0, 0.5f, 0})->AddComponent<AudioSource>();
  a->clip = clip;
  a->loop = loop;
  a->spatial_blend = 1.0f;
}

void WheelSets(Scene& s, GameObject* car) {
  for (const char* code : {"FR", "FL", "BR", "BL"}) {
    GameObject* pivot = car->FindChild(std::string("wheel_") + code);
    for (int set = 1; set <= 6; ++set) {
      GameObject* w = s.CreateObject("game_wheel_0" + std::to_string(set) + "_" + code, pivot);
      w->SetActive(set == 1);
    }
  }
  // The spoilers ride on the boot lid, so they lift with it when the boot opens.
  GameObject* boot = car->FindChild("car_baggage");
  for (int i = 1; i <= 3; ++i) {
    GameObject* spoiler = s.CreateObject("game_car_spoiler" + std::to_string(i), boot);
    spoiler->transform().set_position(car->transform().TransformPoint(car_shape::kSpoilerMount));
    spoiler->transform().set_rotation(car->transform().rotation());
    spoiler->SetActive(false);
  }
}

// An emitter blowing out of the tailpipe: its up axis turned back and a little up. The
// controllers show and hide the object; the effect runs while it is shown.
ParticleSystem* Emitter(GameObject* o, ParticleSystem::Style style, float rate, float speed) {
  o->transform().set_local_euler_angles({-75, 0, 0});
  auto* fx = o->AddComponent<ParticleSystem>();
  fx->ApplyStyle(style);
  fx->rate = rate;
  fx->speed = speed;
  fx->spread = 0.25f;
  return fx;
}

void Effects(Scene& s, GameObject* car) {
  GameObject* smoke = Child(s, "normalExhaustGas1", car, {0.45f, -0.31f, -2.26f});
  Emitter(smoke, ParticleSystem::Style::kSmoke, 12, 1.2f)->end_size = 0.9f;
  smoke->SetActive(false);
  for (const auto& [name, x] :
       {std::pair{"nitro_effect_1", 0.45f}, std::pair{"nitro_effect_2", -0.45f}}) {
    GameObject* flame = Child(s, name, car, {x, -0.31f, -2.3f});
    ParticleSystem* fx = Emitter(flame, ParticleSystem::Style::kFlame, 70, 5.0f);
    fx->lifetime = 0.25f;
    fx->start_size = 0.3f;
    flame->SetActive(false);
  }
  Sound(s, "nitro_sound", car, "nitro", true);
  auto* exhaust = car->AddComponent<game::Exhaust_Gas_control>();
  exhaust->normalExhaustGas1 = smoke;
  auto* nitro = car->AddComponent<game::Nitro>();
  nitro->nitro_maxtimer = 6;
  nitro->nitro_reload_maxtimer = 20;
  nitro->nitro_effect_1 = car->FindChild("nitro_effect_1");
  nitro->nitro_effect_2 = car->FindChild("nitro_effect_2");
  nitro->nitro_sound = car->FindChild("nitro_sound")->GetComponent<AudioSource>();
}

}  // namespace

void BuildPlayerCar(Scene& scene, CityObjects& city) {
  CarBuild def;
  def.name = "main_game_car";
  def.position = {774.4f, 20.65f, 1015.8f};
  def.yaw = 45;
  def.layer = kPlayerCarLayer;
  GameObject* car = BuildCar(scene, def);
  // The engine starts at the upgrades' level 0; the garage's first refresh sets the stored level.
  auto* controller = car->GetComponent<CarController>();
  controller->engine_power = game::kPowerLevels[0].car_value;
  controller->max_forward_speed_kmh = game::kSpeedLevels[0].car_value;
  auto* water = car->AddComponent<WaterReset>();
  water->scene_number = 2;
  water->before_reload_operation = "CarFellInWater";
  city.car = car;

  // Beside the driver's door (left side); moves with the car.
  city.car_spawn_point = Child(scene, "carpoint_player_spawn", car, {-1.6f, 0.1f, 0.3f});

  Child(scene, "car_body_model", car, {0, 0.45f, 0});
  for (const car_shape::Panel& panel : car_shape::kPanels) {
    Hinged(scene, panel.name, car, panel.hinge);
  }
  // The driver's whole side from the front wheel to the door pillar (local z -0.3..2.3), so a
  // player walking up to the door from any angle of that side gets the get-in button; the
  // back left door's volume starts behind it.
  Volume(scene, "handle_trigger", "HandleTrigger", car, {-1.65f, 0.4f, 1.0f}, {1.7f, 2.0f, 2.6f});
  Volume(scene, "open_baggage_trigger", "OpenCar_BaggageTrigger", car, {0, 0.4f, -2.9f});
  Volume(scene, "open_bonnet_trigger", "OpenCar_BonnetTrigger", car, {0, 0.4f, 2.9f});
  Volume(scene, "open_FR_door_trigger", "OpenCar_FRDoorTrigger", car, {1.55f, 0.4f, 0.4f});
  Volume(scene, "open_BR_door_trigger", "OpenCar_BRDoorTrigger", car, {1.55f, 0.4f, -0.9f});
  Volume(scene, "open_BL_door_trigger", "OpenCar_BLDoorTrigger", car, {-1.55f, 0.4f, -0.9f});
  Sound(scene, "openDoor", car, "door_open");
  Sound(scene, "closeDoor", car, "door_close");
  Child(scene, "camera_point_1", car, {0, 1.25f, 0.9f});      // bonnet view
  Child(scene, "camera_point_2", car, {-1.4f, 0.6f, -1.6f});  // by the rear wheel
  WheelSets(scene, car);
  Effects(scene, car);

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

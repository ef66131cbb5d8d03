// The garage's looks: the room's shell, the display car's body and windows (the city car's
// meshes with the shared paint and glass), six different wheel sets and three different
// spoilers on both cars, the garage camera and its lamps.
#include <array>
#include <string>

#include "garage/upgrade_tuning.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace zv::city {

namespace {

constexpr Color kTyre{0.06f, 0.06f, 0.07f, 1};

struct WheelLook {
  float radius;
  float width;
  Color rim;
  int spokes;  // 0: a plain steel disc
};

// Set 1 the plain steel wheel; then five-spoke silver, black mesh, chrome deep dish, white
// turbine and wide gold split-spoke, each a size up or wider.
constexpr std::array<WheelLook, 7> kWheelLooks{{
    {0, 0, {}, 0},
    {0.33f, 0.22f, {0.55f, 0.56f, 0.58f, 1}, 0},
    {0.34f, 0.23f, {0.82f, 0.84f, 0.87f, 1}, 5},
    {0.35f, 0.24f, {0.12f, 0.12f, 0.13f, 1}, 10},
    {0.34f, 0.29f, {0.93f, 0.94f, 0.96f, 1}, 6},
    {0.35f, 0.25f, {0.96f, 0.96f, 0.94f, 1}, 12},
    {0.37f, 0.31f, {0.85f, 0.66f, 0.2f, 1}, 7},
}};

MeshPtr WheelMesh(const WheelLook& look) {
  MeshBuilder b("wheel");
  b.CylinderX({0, 0, 0}, look.radius, look.width, 18, kTyre, kTyre);
  const float rim_r = look.radius * 0.68f;
  b.CylinderX({0, 0, 0}, rim_r, look.width + 0.01f, 16, look.rim, look.rim);
  for (int i = 0; i < look.spokes; ++i) {
    const float a = 360.0f * static_cast<float>(i) / static_cast<float>(look.spokes);
    const float rad = glm::radians(a);
    const Vec3 mid{0, std::sin(rad) * rim_r * 0.5f, std::cos(rad) * rim_r * 0.5f};
    b.Box(mid + Vec3{look.width * 0.5f + 0.01f, 0, 0}, {0.02f, rim_r * 0.9f, 0.04f}, kTyre);
    b.Box(mid - Vec3{look.width * 0.5f + 0.01f, 0, 0}, {0.02f, rim_r * 0.9f, 0.04f}, kTyre);
  }
  return b.Build();
}

// 1: a boot lip; 2: a ducktail; 3: a tall wing on two posts.
MeshPtr SpoilerMesh(int spoiler, Color body) {
  MeshBuilder b("spoiler");
  const Color carbon{0.1f, 0.1f, 0.11f, 1};
  switch (spoiler) {
    case 1:
      b.Box({0, 0.02f, 0}, {1.5f, 0.05f, 0.18f}, carbon);
      break;
    case 2:
      b.Box({0, 0.07f, 0.05f}, {1.6f, 0.14f, 0.35f}, body);
      break;
    default:
      b.Box({-0.55f, 0.15f, 0}, {0.06f, 0.3f, 0.1f}, carbon);
      b.Box({0.55f, 0.15f, 0}, {0.06f, 0.3f, 0.1f}, carbon);
      b.Box({0, 0.32f, -0.05f}, {1.8f, 0.05f, 0.42f}, carbon);
      break;
  }
  return b.Build();
}

// Gives the object this look, replacing a plain look it was dressed with.
MeshRenderer* Draw(GameObject& o, MeshPtr mesh, MaterialPtr material) {
  auto* r = o.GetComponent<MeshRenderer>();
  if (!r) r = o.AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->shared_material = std::move(material);
  return r;
}

void DressWheelsAndSpoilers(game::Upgrade_tuning& t, const MaterialPtr& plain) {
  for (size_t set = 1; set <= 6; ++set) {
    const MeshPtr wheel = WheelMesh(kWheelLooks[set]);
    for (const ObjectRef& w : t.game_wheel[set]) {
      if (GameObject* o = w.get()) Draw(*o, wheel, plain);
    }
    if (GameObject* group = t.garage_group_wheels[set].get()) {
      for (GameObject* w : group->children()) Draw(*w, wheel, plain);
    }
  }
  for (size_t s = 1; s <= 3; ++s) {
    const MeshPtr spoiler = SpoilerMesh(static_cast<int>(s), {1, 1, 1, 1});  // takes the paint
    if (GameObject* o = t.game_car_spoiler[s].get()) Draw(*o, spoiler, s == 2 ? t.car_body : plain);
    if (GameObject* o = t.garage_car_spoiler[s].get())
      Draw(*o, spoiler, s == 2 ? t.car_body : plain);
  }
}

void DressDisplayCar(Scene& scene, GameObject* city_car, game::Upgrade_tuning& t) {
  GameObject* body = t.garage_car_body.get();
  if (!body) return;
  auto* city_body = city_car ? city_car->GetComponent<MeshRenderer>() : nullptr;
  GameObject* city_windows = city_car ? city_car->FindChild("car_windows") : nullptr;
  auto* city_glass = city_windows ? city_windows->GetComponent<MeshRenderer>() : nullptr;
  Draw(*body,
       city_body && city_body->mesh
           ? city_body->mesh
           : MeshBuilder("car_body").Box({0, 0.2f, 0}, {1.8f, 0.7f, 4.4f}, {1, 1, 1, 1}).Build(),
       t.car_body);
  GameObject* windows = scene.CreateObject("garage_car_windows", body);
  Draw(*windows,
       city_glass && city_glass->mesh
           ? city_glass->mesh
           : MeshBuilder("car_glass")
                 .Box({0, 0.75f, -0.2f}, {1.6f, 0.45f, 2.0f}, {1, 1, 1, 1})
                 .Build(),
       t.car_glass)
      ->cast_shadows = false;
}

void DressRoom(Scene& scene, GameObject& room) {
  const MaterialPtr shell = MakeMaterial("garage_shell", {1, 1, 1, 1});
  MeshBuilder b("garage_room");
  const Color concrete{0.42f, 0.43f, 0.45f, 1}, brick{0.55f, 0.3f, 0.24f, 1},
      panel{0.2f, 0.22f, 0.26f, 1};
  b.Box({-5, -1.53f, 0}, {14, 0.1f, 12}, concrete);  // floor, 2 cm over the lawn
  // The display bay: a darker plate on the floor edged with yellow lines.
  b.Box({-5, -1.47f, 0.3f}, {5.5f, 0.02f, 7.5f}, {0.27f, 0.29f, 0.33f, 1});
  const Color line{0.92f, 0.74f, 0.12f, 1};
  b.Box({-5, -1.455f, 0.3f - 3.69f}, {5.5f, 0.01f, 0.12f}, line);
  b.Box({-5, -1.455f, 0.3f + 3.69f}, {5.5f, 0.01f, 0.12f}, line);
  b.Box({-5 - 2.69f, -1.455f, 0.3f}, {0.12f, 0.01f, 7.5f}, line);
  b.Box({-5 + 2.69f, -1.455f, 0.3f}, {0.12f, 0.01f, 7.5f}, line);
  b.Box({-5, 1.5f, 6}, {14, 6, 0.2f}, brick);  // back wall
  b.Box({-12, 1.5f, 0}, {0.2f, 6, 12}, brick);
  b.Box({2, 1.5f, 0}, {0.2f, 6, 12}, panel);  // tool wall
  for (int i = 0; i < 4; ++i) {
    b.Box({1.8f, -0.2f + 0.9f * static_cast<float>(i), 2.0f - 1.2f * static_cast<float>(i)},
          {0.3f, 0.1f, 1.6f}, {0.75f, 0.2f, 0.15f, 1});  // shelves
  }
  b.Box({-5, 4.55f, 0}, {14, 0.1f, 12}, panel);  // ceiling
  GameObject* shell_object = scene.CreateObject("garage_shell", &room);
  Draw(*shell_object, b.Build(), shell);
}

void LightRoom(GameObject& room) {
  if (GameObject* camera_object = room.FindChild("garage_camera")) {
    auto* cam = camera_object->AddComponent<Camera>();
    cam->field_of_view = 50;
    cam->depth = 1;
    camera_object->SetActive(false);
  }
  const struct {
    const char* name;
    Color color;
    float intensity;
    float range;
  } lamps[] = {{"garage_light", {1, 0.9f, 0.75f, 1}, 1.5f, 14},
               {"garage_light_lamps", {1, 0.97f, 0.9f, 1}, 1.0f, 12},
               {"garage_light_ceiling", {0.85f, 0.9f, 1, 1}, 0.7f, 16}};
  for (const auto& lamp : lamps) {
    GameObject* o = room.FindChild(lamp.name);
    if (!o) continue;
    auto* light = o->AddComponent<Light>();
    light->color = lamp.color;
    light->intensity = lamp.intensity;
    light->range = lamp.range;
    o->SetActive(false);
  }
}

}  // namespace

void DressGarage(Scene& scene, GameObject* city_car, GameObject& room,
                 game::Upgrade_tuning& tuning) {
  const MaterialPtr plain = MakeMaterial("garage_parts", {1, 1, 1, 1});
  DressRoom(scene, room);
  DressDisplayCar(scene, city_car, tuning);
  DressWheelsAndSpoilers(tuning, plain);
  LightRoom(room);
}

}  // namespace zv::city

// The garage's looks: the room's shell, the display car's body and windows (the city car's
// meshes with the shared paint and glass), the catalogue's six wheel sets and three
// spoilers on both cars, the garage camera and its lamps.
#include <memory>
#include <string>
#include <string_view>

#include "garage/tuning_part_looks.h"
#include "garage/upgrade_tuning.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/prop_meshes.h"
#include "scenes/city/city_looks.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

// Gives the object this look, replacing a plain look it was dressed with.
MeshRenderer* Draw(GameObject& o, MeshPtr mesh, MaterialPtr material) {
  auto* r = o.GetComponent<MeshRenderer>();
  if (!r) r = o.AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->shared_material = std::move(material);
  return r;
}

// Both cars' wheel sets and spoilers, drawn from the catalogue's looks.
void DressWheelsAndSpoilers(game::Upgrade_tuning& t, const MaterialPtr& plain) {
  for (int set = 1; set <= game::kWheelSetCount; ++set) {
    const MeshPtr wheel = props::WheelMesh(game::WheelSetLookOf(set).shape);
    for (const ObjectRef& w : t.game_wheel[static_cast<size_t>(set)]) {
      if (GameObject* o = w.get()) Draw(*o, wheel, plain);
    }
    if (GameObject* group = t.garage_group_wheels[static_cast<size_t>(set)].get()) {
      for (GameObject* w : group->children()) Draw(*w, wheel, plain);
    }
  }
  for (int s = 1; s <= game::kSpoilerCount; ++s) {
    const MeshPtr spoiler = props::WingMesh(game::SpoilerLookOf(s).shape);
    for (const ObjectRef* o : {&t.game_car_spoiler[static_cast<size_t>(s)],
                               &t.garage_car_spoiler[static_cast<size_t>(s)]}) {
      if (GameObject* object = o->get()) Draw(*object, spoiler, plain);
    }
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
  // The city car's trim and lamps; the tail-lamps get their own material, so the display car
  // does not light up when the city car brakes.
  for (const char* part : {"car_trim", "car_headlights", "car_taillights"}) {
    GameObject* from = city_car ? city_car->FindChild(part) : nullptr;
    const auto* r = from ? from->GetComponent<MeshRenderer>() : nullptr;
    if (!r || !r->mesh) continue;
    MaterialPtr material = r->shared_material;
    if (material && std::string_view(part) == "car_taillights") {
      material = std::make_shared<Material>(*material);
    }
    Draw(*scene.CreateObject(std::string("garage_") + part, body), r->mesh, material)
        ->cast_shadows = std::string_view(part) == "car_trim";
  }
  Draw(*scene.CreateObject("garage_car_panels", body), looks::CarClosedPanelsMesh(), t.car_body);
}

void DressRoom(Scene& scene, GameObject& room) {
  const MaterialPtr shell = MakeMaterial("garage_shell", {1, 1, 1, 1});
  MeshBuilder b("garage_room");
  const Color concrete{0.42f, 0.43f, 0.45f, 1}, brick{0.55f, 0.3f, 0.24f, 1},
      panel{0.2f, 0.22f, 0.26f, 1};
  b.Box({-5, -1.52f, 0}, {14, 0.1f, 12}, concrete);  // floor, 1 cm over the district ground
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

// The garage as the street sees it: brick walls around the room, a roller door facing the
// avenue under an orange sign, a flat roof. The room's own walls stand just inside, so the
// garage camera sees the room and never these.
void DressBuilding(Scene& scene, GameObject& room) {
  MeshBuilder b("garage_building");
  const Color brick{0.62f, 0.36f, 0.28f, 1}, trim{0.85f, 0.82f, 0.76f, 1};
  const float h = 6.15f, x0 = -12.2f, x1 = 2.2f, z0 = -6.2f, z1 = 6.2f;
  b.Box({(x0 + x1) * 0.5f, h * 0.5f, z1 - 0.05f}, {x1 - x0, h, 0.1f}, brick);
  b.Box({x0 + 0.05f, h * 0.5f, 0}, {0.1f, h, z1 - z0}, brick);
  b.Box({x1 - 0.05f, h * 0.5f, 0}, {0.1f, h, z1 - z0}, brick);
  b.Box({(x0 + x1) * 0.5f, h * 0.5f, z0 + 0.05f}, {x1 - x0, h, 0.1f}, brick);
  b.Box({(x0 + x1) * 0.5f, h + 0.15f, 0}, {x1 - x0 + 0.4f, 0.3f, z1 - z0 + 0.4f}, trim);
  // The roller door in line with the display bay, its slats, and the sign over it.
  b.Box({-5, 2.1f, z0 - 0.04f}, {6.4f, 4.2f, 0.06f}, {0.7f, 0.72f, 0.74f, 1});
  for (float y = 0.4f; y < 4.2f; y += 0.35f) {
    b.Box({-5, y, z0 - 0.08f}, {6.2f, 0.05f, 0.03f}, {0.55f, 0.57f, 0.6f, 1});
  }
  b.Box({-5, 5.1f, z0 - 0.1f}, {7.0f, 1.0f, 0.12f}, {1.0f, 0.58f, 0.12f, 1});
  b.Box({-5, 5.1f, z0 - 0.17f}, {5.6f, 0.4f, 0.02f}, {1, 1, 1, 1});
  b.Box({-0.6f, 1.1f, z0 - 0.05f}, {1.0f, 2.2f, 0.06f}, {0.3f, 0.2f, 0.12f, 1});  // side door
  GameObject* building = scene.CreateObject("garage_building");
  const Vec3 at = room.transform().position();
  building->transform().set_position({at.x, TheCityPlan().ground_height, at.z});
  building->transform().set_rotation(room.transform().rotation());
  Draw(*building, b.Build(), MakeMaterial("garage_building", {1, 1, 1, 1}));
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
  DressBuilding(scene, room);
  DressDisplayCar(scene, city_car, tuning);
  DressWheelsAndSpoilers(tuning, plain);
  LightRoom(room);
}

}  // namespace zv::city

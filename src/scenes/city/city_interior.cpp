// The interior hall and its doorway pair: the street door leads in, the hall's door leads
// back out; each lands the player a few steps clear of the other door's volume. The hall's
// lamps hang under "int_lights".
#include "car/int_teleport_point.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/city/city_looks.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

struct ShellBox {
  Vec3 centre;
  Vec3 size;
  bool ceiling = false;
};
// The hall's four walls and its ceiling, in room space: solid, and drawn.
constexpr ShellBox kShell[] = {
    {{0, 2, 15}, {30, 4, 0.5f}},           {{0, 2, -15}, {30, 4, 0.5f}},
    {{15, 2, 0}, {0.5f, 4, 30}},           {{-15, 2, 0}, {0.5f, 4, 30}},
    {{0, 4.25f, 0}, {30, 0.5f, 30}, true},
};

void Wall(Scene& s, GameObject* room, Vec3 local, Vec3 size) {
  GameObject* w = s.CreateObject("interior_wall", room);
  w->transform().set_local_position(local);
  w->AddComponent<BoxCollider>()->size = size;
}

GameObject* Doorway(Scene& s, const PlaceReservation& at, const CityObjects& city,
                    GameObject* lamps, Vec3 destination, bool inward) {
  GameObject* door = s.CreateObject(at.name);
  door->transform().set_position(at.position + Vec3(0, 1.2f, 0));
  door->transform().set_euler_angles({0, at.yaw, 0});
  auto* volume = door->AddComponent<BoxCollider>();
  volume->size = {2.0f, 2.4f, 1.0f};
  volume->is_trigger = true;
  GameObject* point = s.CreateObject("teleport_point", door);
  point->transform().set_position(destination);
  auto* t = door->AddComponent<game::Int_teleport_point>();
  t->teleport_to_int = inward;
  t->teleport_to_city = !inward;
  t->game_controller_object = city.game_controller;
  t->garage_controller_object = city.garage_controller;
  t->int_lights = lamps;
  t->teleport_point = point;
  return door;
}

// The hall's looks in room space: a plank floor on the ground, panelled walls, a ceiling,
// a rug, a counter and two sofas, the exit door on the wall behind its mat.
MeshPtr HallMesh(float exit_z) {
  MeshBuilder b("interior_hall");
  const Color floor{0.55f, 0.38f, 0.24f, 1}, wall{0.86f, 0.82f, 0.74f, 1},
      skirting{0.35f, 0.25f, 0.18f, 1};
  b.Box({0, 0, 0}, {30, 0.04f, 30}, floor);  // its top 2 cm over the ground
  for (float z = -13.5f; z < 15; z += 3)
    b.Box({0, 0.021f, z}, {30, 0.002f, 0.05f}, {0.45f, 0.3f, 0.19f, 1});
  for (const ShellBox& box : kShell) {
    b.Box(box.centre, box.size, box.ceiling ? Color{0.95f, 0.95f, 0.93f, 1} : wall);
  }
  for (float side : {-14.7f, 14.7f}) {
    b.Box({0, 0.2f, side}, {29.4f, 0.4f, 0.1f}, skirting);
    b.Box({side, 0.2f, 0}, {0.1f, 0.4f, 29.4f}, skirting);
  }
  b.Box({0, 0.026f, 0}, {9, 0.01f, 6}, {0.55f, 0.12f, 0.14f, 1});   // rug
  b.Box({-9, 0.55f, -8}, {6, 1.1f, 1.2f}, {0.3f, 0.2f, 0.14f, 1});  // counter
  b.Box({-9, 1.13f, -8}, {6.2f, 0.06f, 1.4f}, {0.8f, 0.78f, 0.72f, 1});
  for (float x : {-3.0f, 3.0f}) {
    const Color sofa{0.2f, 0.33f, 0.5f, 1};
    b.Box({x, 0.3f, 4.5f}, {2.6f, 0.5f, 1.0f}, sofa);
    b.Box({x, 0.75f, 4.95f}, {2.6f, 0.6f, 0.2f}, sofa);
  }
  b.Box({0, 1.15f, 14.7f}, {1.6f, 2.3f, 0.12f}, {0.3f, 0.2f, 0.12f, 1});         // exit door
  b.Box({0, 1.2f, 14.68f}, {1.9f, 2.5f, 0.1f}, {0.22f, 0.15f, 0.1f, 1});         // its frame
  b.Box({0.55f, 1.1f, 14.62f}, {0.12f, 0.06f, 0.06f}, {0.85f, 0.75f, 0.3f, 1});  // handle
  b.Box({0, 0.027f, exit_z}, {2.0f, 0.01f, 1.2f}, {0.2f, 0.2f, 0.22f, 1});  // the mat: walk here
  return b.Build();
}

// The street entrance: a small pavilion with a lit door, behind the doorway's volume.
MeshPtr EntranceMesh() {
  MeshBuilder b("interior_entrance");
  const Color wall{0.76f, 0.66f, 0.52f, 1}, roof{0.4f, 0.22f, 0.18f, 1};
  b.Box({0, 1.7f, -1.8f}, {4.4f, 3.4f, 3.2f}, wall);
  b.Box({0, 3.5f, -1.8f}, {4.8f, 0.2f, 3.6f}, roof);
  b.Box({0, 1.15f, -0.17f}, {1.6f, 2.3f, 0.06f}, {0.3f, 0.2f, 0.12f, 1});
  b.Box({0, 1.2f, -0.19f}, {1.9f, 2.5f, 0.06f}, {0.22f, 0.15f, 0.1f, 1});
  b.Box({0, 2.75f, -0.1f}, {1.2f, 0.35f, 0.12f}, {0.95f, 0.85f, 0.45f, 1});  // lit sign
  b.Box({0, 0.05f, 0.6f}, {2.4f, 0.1f, 1.2f}, {0.6f, 0.6f, 0.62f, 1});       // step
  return b.Build();
}

void DressInterior(GameObject* room, GameObject* lamps, GameObject* street_door, float exit_z) {
  const MaterialPtr material = MakeMaterial("interior", {1, 1, 1, 1});
  looks::AddRenderer(room, HallMesh(exit_z), material, true);
  MeshBuilder fixture("interior_lamp");
  fixture.Cylinder({0, 0.2f, 0}, 0.35f, 0.25f, 10, {1.0f, 0.95f, 0.8f, 1});
  const MeshPtr fixture_mesh = fixture.Build();
  for (GameObject* lamp : lamps->children()) {
    looks::AddRenderer(lamp, fixture_mesh, material, true)->cast_shadows = false;
    auto* light = lamp->AddComponent<Light>();
    light->type = Light::Type::kPoint;
    light->color = {1.0f, 0.9f, 0.75f, 1};
    light->intensity = 1.3f;
    light->range = 14;
  }
  GameObject* entrance = room->scene().CreateObject("interior_entrance");
  entrance->transform().set_position(street_door->transform().position() - Vec3(0, 1.2f, 0));
  entrance->transform().set_rotation(street_door->transform().rotation());
  // Solid from these looks, with the rest of the city's scenery.
  looks::AddRenderer(entrance, EntranceMesh(), material, true);
}

}  // namespace

void BuildInterior(Scene& scene, CityObjects& city) {
  const CityPlan& plan = TheCityPlan();
  const PlaceReservation* room_at = plan.Place("interior_room");
  const PlaceReservation* outside = plan.Place("interior_door_outside");
  const PlaceReservation* inside = plan.Place("interior_door_inside");
  if (!room_at || !outside || !inside) return;
  GameObject* room = scene.CreateObject("interior_room");
  room->transform().set_position(room_at->position);
  for (const ShellBox& box : kShell) Wall(scene, room, box.centre, box.size);
  GameObject* lamps = scene.CreateObject("int_lights", room);
  lamps->transform().set_local_position({0, 3.6f, 0});
  for (int i = 0; i < 4; ++i) {
    GameObject* lamp = scene.CreateObject("int_lamp_" + std::to_string(i + 1), lamps);
    lamp->transform().set_local_position({i % 2 ? 6.0f : -6.0f, 0, i / 2 ? 6.0f : -6.0f});
  }
  const Quat out_yaw = EulerToQuat({0, outside->yaw, 0});
  GameObject* street =
      Doorway(scene, *outside, city, lamps, room_at->position + Vec3(0, 0.1f, -4), true);
  Doorway(scene, *inside, city, lamps,
          outside->position + out_yaw * Vec3(0, 0, 3) + Vec3(0, 0.1f, 0), false);
  DressInterior(room, lamps, street, inside->position.z - room_at->position.z);
}

}  // namespace zv::city

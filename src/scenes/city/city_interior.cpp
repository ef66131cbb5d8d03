// The interior hall and its doorway pair: the street door leads in, the hall's door leads
// back out; each lands the player a few steps clear of the other door's volume. The hall's
// lamps hang under "int_lights".
#include "car/int_teleport_point.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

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

}  // namespace

void BuildInterior(Scene& scene, CityObjects& city) {
  const CityPlan& plan = TheCityPlan();
  const PlaceReservation* room_at = plan.Place("interior_room");
  const PlaceReservation* outside = plan.Place("interior_door_outside");
  const PlaceReservation* inside = plan.Place("interior_door_inside");
  if (!room_at || !outside || !inside) return;
  GameObject* room = scene.CreateObject("interior_room");
  room->transform().set_position(room_at->position);
  Wall(scene, room, {0, 2, 15}, {30, 4, 0.5f});
  Wall(scene, room, {0, 2, -15}, {30, 4, 0.5f});
  Wall(scene, room, {15, 2, 0}, {0.5f, 4, 30});
  Wall(scene, room, {-15, 2, 0}, {0.5f, 4, 30});
  Wall(scene, room, {0, 4.25f, 0}, {30, 0.5f, 30});
  GameObject* lamps = scene.CreateObject("int_lights", room);
  lamps->transform().set_local_position({0, 3.6f, 0});
  for (int i = 0; i < 4; ++i) {
    GameObject* lamp = scene.CreateObject("int_lamp_" + std::to_string(i + 1), lamps);
    lamp->transform().set_local_position({i % 2 ? 6.0f : -6.0f, 0, i / 2 ? 6.0f : -6.0f});
  }
  const Quat out_yaw = EulerToQuat({0, outside->yaw, 0});
  Doorway(scene, *outside, city, lamps, room_at->position + Vec3(0, 0.1f, -4), true);
  Doorway(scene, *inside, city, lamps, outside->position + out_yaw * Vec3(0, 0, 3) + Vec3(0, 0.1f, 0),
          false);
}

}  // namespace zv::city

/*
 * Places the map camera, the player's marker and the car pointer from the current positions of
 * player and car. One centre object is picked first, and everything after it is measured from that
 * centre. Without a centre nothing moves.
 */
#include "flow/minimap_view.h"

#include <cmath>

#include "flow/stored_keys.h"
#include "platform/carkit/cameras.h"
#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"
#include "platform/store/store.h"

namespace zv::game {

namespace {
// The pointer stands this far in from the map's edge, so it shows whole.
constexpr float kPointerInset = 0.8f;
}  // namespace

// A stored 1 means heading up; an absent key or another value gives north up.
void MinimapView::Awake() { heading_up = store().GetInt(keys::minimap_heading_up_save, 0) == 1; }

void MinimapView::SetHeadingUp(bool up) {
  heading_up = up;
  store().SetInt(keys::minimap_heading_up_save, up ? 1 : 0);
}

void MinimapView::LateUpdate() {
  GameObject* walker = player.get();
  GameObject* vehicle = car.get();
  GameObject* view = main_camera.get();
  const auto* vehicle_camera = view ? view->GetComponent<VehicleCamera>() : nullptr;
  // Driving is read from the enabled vehicle camera, not from a flag; without a car object the map
  // stays on the walker.
  const bool driving = vehicle_camera && vehicle_camera->enabled() && vehicle;
  GameObject* centre_object = driving ? vehicle : walker;
  if (!centre_object) return;
  const Vec3 centre = centre_object->transform().position();
  const float yaw = heading_up && view ? view->transform().euler_angles().y : 0;
  transform().set_position({centre.x, camera_height, centre.z});
  // A pitch of 90 looks straight down, and the yaw then turns the map.
  transform().set_euler_angles({90, yaw, 0});
  if (GameObject* icon = player_icon.get()) {
    icon->transform().set_position({centre.x, icon_height, centre.z});
    icon->transform().set_euler_angles({0, centre_object->transform().euler_angles().y, 0});
  }
  GameObject* pointer = car_pointer.get();
  if (!pointer) return;
  // Without a car the offset is zero, and the vehicle test below hides the pointer.
  const Vec3 car_at = vehicle ? vehicle->transform().position() : centre;
  Vec2 to_car{car_at.x - centre.x, car_at.z - centre.z};
  const float distance = glm::length(to_car);
  const bool out_of_sight = !driving && vehicle && distance > sight;
  if (pointer->activeSelf() != out_of_sight) pointer->SetActive(out_of_sight);
  if (!out_of_sight) return;
  // The distance is greater than sight here, so with sight at zero or above this never divides by
  // zero.
  to_car /= distance;
  const float edge = sight * kPointerInset;
  pointer->transform().set_position(
      {centre.x + to_car.x * edge, icon_height, centre.z + to_car.y * edge});
  // The x offset goes first so that 0 degrees points along +z. With sight 80, a car 100 m away
  // along +x gives direction (1, 0), a pointer 64 m from the centre and a yaw of 90.
  pointer->transform().set_euler_angles({0, glm::degrees(std::atan2(to_car.x, to_car.y)), 0});
}

const FieldTable* MinimapView::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(MinimapView, player),      ZV_FIELD(MinimapView, car),
      ZV_FIELD(MinimapView, main_camera), ZV_FIELD(MinimapView, sight),
      ZV_FIELD(MinimapView, heading_up),
  };
  return &kFields;
}

}  // namespace zv::game

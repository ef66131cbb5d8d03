// MinimapView: the minimap's camera, kept over the player: over the player on foot, over the
// car while the player drives. It turns north up or with the view, as the player chose in the
// settings (stored), places the player's own marker, and while the player is on foot and the
// car is out of the map's sight, shows a pointer at the map's edge towards the car.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace zv::game {

class MinimapView : public Component {
 public:
  static constexpr const char* kTypeName = "MinimapView";
  ObjectRef player;         // the player on foot
  ObjectRef car;            // the player's car
  ObjectRef main_camera;    // its yaw turns a heading-up map; its vehicle camera tells driving
  ObjectRef player_icon;    // the player's marker on the map
  ObjectRef car_pointer;    // the pointer towards a car out of sight
  float camera_height = 0;  // world height of the map's camera
  float icon_height = 0;    // world height of the markers
  float sight = 80;         // metres from the map's centre to its edge
  bool heading_up = false;

  void Awake() override;  // the stored choice, before anyone draws it
  void LateUpdate() override;
  // The player's choice; stored at once.
  void SetHeadingUp(bool up);
  const FieldTable* readable_fields() const override;
};

}  // namespace zv::game

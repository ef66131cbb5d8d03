// On the player: turns the car's trigger volumes into the car-openings state of the driving
// bridge, shows the get-in button at the driver's door, and seats or unseats the player when
// the bridge's in-car flag changes. Seated, the player's body and visuals are off and the
// player rides at the car; getting out swings the driver's door and stands the player at the
// car's spawn point beside it. Switches between the player and vehicle cameras accordingly.
#pragma once

#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace zv {

class PlayerTriggerHandler : public Component {
 public:
  static constexpr const char* kTypeName = "PlayerTriggerHandler";

  ObjectRef car;          // "main_game_car"
  ObjectRef spawn_point;  // "carpoint_player_spawn", beside the driver's door
  ObjectRef driver_door;  // swings on getting in and out
  ObjectRef main_camera;  // carries the PlayerCamera and the VehicleCamera

  bool seated() const { return seated_; }
  bool at_driver_door() const { return at_door_; }

  // Trigger tags and the state each one stands for; 0 when not one of them.
  static int StateForTag(std::string_view tag);

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void Seat();
  void Unseat();

 private:
  void Touch(Collider& other);
  void SetBodyActive(bool on);
  void SetCameras(bool driving);
  Routine SwingDoor();

  bool seated_ = false;
  bool at_door_ = false;
};

}  // namespace zv

// GameControl: the city's driving bridge. Its class-level values carry the on-screen
// controls' inputs to the car kit and hold the `driving` flag; they keep their values
// across reloads of the city. The instance runs the get-in/get-out lockout, the camera
// switch and the car openings (boot, bonnet and three doors swinging open and shut at the
// player's press), and is the car kit's driving bridge while it exists.
#pragma once

#include <string_view>

#include "flow/shared_state.h"
#include "platform/audio/audio_source.h"
#include "platform/carkit/driving_bridge.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/ui_elements.h"

namespace zv {
class VehicleCamera;
}

namespace zv::game {

enum class ControlMode { simple = 1, touch = 2 };

class GameControl : public Component, public DrivingBridge, public DrivingState {
 public:
  static constexpr const char* kTypeName = "GameControl";
  const FieldTable* readable_fields() const override;

  // The bridge of the current city scene; set when the component is created.
  static inline GameControl* manager = nullptr;

  // Kept as the scene sets it. Keys reach the shared values through the same player's
  // controls as the on-screen ones, so the car kit reads those values in either mode.
  ControlMode controlMode = ControlMode::simple;
  ObjectRef garage_controller;
  ObjectRef main_game_car;
  ObjectRef main_game_camera;
  ObjectRef getInVehicle;
  ObjectRef button_open_carElements;
  Ref<UiText> openbut_text;
  Ref<UiText> button_incar_text;
  ObjectRef open_baggage_trigger, open_bonnet_trigger, open_FR_door_trigger, open_BR_door_trigger,
      open_BL_door_trigger;
  ObjectRef car_baggage, car_bonnet, car_FR_door, car_BR_door, car_BL_door;
  Ref<AudioSource> closeDoor, openDoor;
  bool open_element = false;
  bool close_all_elements = false;
  float close_all_elements_timer = 0;
  float open_element_timer = 0;
  int opencar_trigger_control = 0;
  bool bonnetOpen = false, baggageOpen = false, FRDoorOpen = false, BRDoorOpen = false,
       BLDoorOpen = false;
  int current_trigger = 1;
  bool openclose = true;
  bool active_open_elements = false;
  VehicleCamera* vehicleCamera = nullptr;
  float drivingTimer = 0;

  // Operations of the on-screen controls.
  void VehicleAccelForward(float amount) { accelFwd = amount; }
  void VehicleAccelBack(float amount) { accelBack = amount; }
  void VehicleSteer(float amount) { steerAmount = amount; }
  void VehicleHandBrake(bool HBrakeing) { brake = HBrakeing; }
  void VehicleShift(bool Shifting) { shift = Shifting; }
  void Jumping() { jump = true; }
  void GetInVehicle();
  void GetOutVehicle();
  void CameraSwitch();
  void Open_Car_Elements();

  Routine Check_camera_and_car_distance();
  Routine Check_camera_and_car_distance2();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // DrivingBridge: what the car kit reads and writes.
  float accel_forward() const override { return accelFwd; }
  float accel_back() const override { return accelBack; }
  float steer_amount() const override { return steerAmount; }
  bool handbrake() const override { return brake; }
  bool boost() const override { return shift; }
  bool in_car() const override { return driving; }
  bool TakeJump() override;
  bool exit_allowed() const override;
  bool russian_texts() const override { return Russian(); }
  void SetOpenCarState(int state) override { opencar_trigger_control = state; }
  bool opening_running() const override { return open_element; }
  GameObject* get_in_button() const override { return getInVehicle.get(); }

 private:
  struct Part {
    ObjectRef GameControl::*object;
    ObjectRef GameControl::*trigger;
    bool GameControl::*open;
    Vec3 open_angles;
    const char* open_en;
    const char* close_en;
    const char* open_ru;
    const char* close_ru;
  };
  static const Part kParts[5];

  bool Russian() const;
  float CameraToCarDistance() const;
  void ShowPanel();
  void ApplyStateRow();
  void CloseEverything(float dt);
  void MoveOnePart(float dt);
};

// Parses an operation's argument: "1"/"true" and "0"/"false", and decimal numbers.
bool ParseFlag(std::string_view argument);
float ParseAmount(std::string_view argument);

}  // namespace zv::game

/*
 * Turns named operations with text arguments into the shared input values and flags that the car
 * kit reads through the driving bridge. Awake publishes the instance and exposes the operations;
 * Start then finds the camera and launches two repeating distance checks. Getting in or out and
 * opening a part only set flags and countdowns here, and Update carries them out frame by frame.
 */
#include "car/game_control.h"

#include <charconv>

#include "car/car_noexit_collider_controll.h"
#include "garage/garage_controller.h"
#include "platform/carkit/cameras.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/readable_fields.h"

namespace zv::game {

bool ParseFlag(std::string_view a) { return a == "1" || a == "true" || a == "True"; }

// std::from_chars accepts neither leading spaces nor a plus sign, so both are stripped first: "
// +0.5" gives 0.5. Empty or non-numeric text gives 0, and text after a valid number is ignored.
float ParseAmount(std::string_view a) {
  float v = 0;
  while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
  if (!a.empty() && a.front() == '+') a.remove_prefix(1);
  const auto [ptr, ec] = std::from_chars(a.data(), a.data() + a.size(), v);
  return ec == std::errc() ? v : 0.0f;
}

void GameControl::Awake() {
  manager = this;
  DrivingBridge::Install(this);
  Expose("VehicleAccelForward",
         [this](std::string_view a) { VehicleAccelForward(ParseAmount(a)); });
  Expose("VehicleAccelBack", [this](std::string_view a) { VehicleAccelBack(ParseAmount(a)); });
  Expose("VehicleSteer", [this](std::string_view a) { VehicleSteer(ParseAmount(a)); });
  Expose("VehicleHandBrake", [this](std::string_view a) { VehicleHandBrake(ParseFlag(a)); });
  Expose("VehicleShift", [this](std::string_view a) { VehicleShift(ParseFlag(a)); });
  Expose("Jumping", [this] { Jumping(); });
  Expose("GetInVehicle", [this] { GetInVehicle(); });
  Expose("GetOutVehicle", [this] { GetOutVehicle(); });
  Expose("CameraSwitch", [this] { CameraSwitch(); });
  Expose("Open_Car_Elements", [this] { Open_Car_Elements(); });
  // The routines must be exposed before Start, which launches them by these names.
  ExposeRoutine("Check_camera_and_car_distance",
                [this] { return Check_camera_and_car_distance(); });
  ExposeRoutine("Check_camera_and_car_distance2",
                [this] { return Check_camera_and_car_distance2(); });
}

void GameControl::OnDestroy() {
  // Another instance may already have taken over as manager; the test keeps this one from clearing
  // that pointer.
  if (manager == this) manager = nullptr;
  DrivingBridge::Uninstall(this);
}

void GameControl::Start() {
  GameObject* cam = main_game_camera ? main_game_camera.get() : scene().Find("Main Camera");
  vehicleCamera = cam ? cam->GetComponent<VehicleCamera>() : nullptr;
  opencar_trigger_control = 0;
  StartCoroutine("Check_camera_and_car_distance");
  StartCoroutine("Check_camera_and_car_distance2");
}

// Reading the jump also clears it, so one press is handed out once.
bool GameControl::TakeJump() {
  const bool j = jump;
  jump = false;
  return j;
}

bool GameControl::exit_allowed() const { return Car_noexit_collider_controll::outcat_possible; }

// Without a garage object or its controller the answer is false, and the texts fall back to
// English.
bool GameControl::Russian() const {
  const auto* g =
      garage_controller ? garage_controller->GetComponent<Garage_controller>() : nullptr;
  return g && g->language_nomber == 1;
}

void GameControl::GetInVehicle() {
  // Both get-in and get-out are ignored until the 3 s lockout has run down. The exact comparison
  // with 0 works because Update uses MoveTowards, which stops on its target.
  if (drivingTimer != 0) return;
  driving = true;
  drivingTimer = 3;
  Car_noexit_collider_controll::outcat_possible = true;
  // Parts left open swing shut as the player gets in: 3 s at 80 degrees per second is ample for
  // the widest swing of 70 degrees.
  close_all_elements_timer = 3;
  close_all_elements = true;
  PromptRequest::prompt_stopactive = true;
}

void GameControl::GetOutVehicle() {
  if (drivingTimer != 0) return;
  driving = false;
  drivingTimer = 3;
  Car_noexit_collider_controll::outcat_possible = true;
}

void GameControl::CameraSwitch() {
  if (!vehicleCamera) return;
  // The index runs from 0 to view_count() inclusive: with a count of 3 it goes 0, 1, 2, 3 and back
  // to 0.
  const int next = vehicleCamera->view_index + 1;
  vehicleCamera->view_index = next > vehicleCamera->view_count() ? 0 : next;
}

void GameControl::Open_Car_Elements() {
  open_element_timer = 2;
  open_element = true;
  // openclose still describes the coming swing, true for opening, because ApplyStateRow leaves it
  // alone while open_element is set.
  if (AudioSource* s = (openclose ? openDoor : closeDoor).get()) s->Play();
}

float GameControl::CameraToCarDistance() const {
  // A missing camera or car counts as distance 0, that is near: the panel stays allowed and the
  // far-away closing never starts.
  if (!main_game_camera || !main_game_car) return 0;
  return Distance(main_game_camera->transform().position(), main_game_car->transform().position());
}

Routine GameControl::Check_camera_and_car_distance() {
  while (true) {
    co_await WaitSeconds{2.5};
    active_open_elements = CameraToCarDistance() <= 15;
  }
}

Routine GameControl::Check_camera_and_car_distance2() {
  while (true) {
    co_await WaitSeconds{8};
    // While the car stays more than 70 units away, this asks for a close every 8 s, even if no
    // part is open.
    if (CameraToCarDistance() > 70) {
      close_all_elements_timer = 2;
      close_all_elements = true;
    }
  }
}

const FieldTable* GameControl::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(GameControl, accelFwd),
      ZV_FIELD(GameControl, accelBack),
      ZV_FIELD(GameControl, steerAmount),
      ZV_FIELD(GameControl, shift),
      ZV_FIELD(GameControl, brake),
      ZV_FIELD(GameControl, driving),
      ZV_FIELD(GameControl, jump),
      ZV_FIELD(GameControl, controlMode),
      ZV_FIELD(GameControl, open_element),
      ZV_FIELD(GameControl, close_all_elements),
      ZV_FIELD(GameControl, close_all_elements_timer),
      ZV_FIELD(GameControl, open_element_timer),
      ZV_FIELD(GameControl, opencar_trigger_control),
      ZV_FIELD(GameControl, bonnetOpen),
      ZV_FIELD(GameControl, baggageOpen),
      ZV_FIELD(GameControl, FRDoorOpen),
      ZV_FIELD(GameControl, BRDoorOpen),
      ZV_FIELD(GameControl, BLDoorOpen),
      ZV_FIELD(GameControl, current_trigger),
      ZV_FIELD(GameControl, openclose),
      ZV_FIELD(GameControl, active_open_elements),
      ZV_FIELD(GameControl, drivingTimer),
  };
  return &kFields;
}

}  // namespace zv::game

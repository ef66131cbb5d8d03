/*
 * Moves the player between walking and driving by following the bridge's in-car flag. Update
 * compares that flag with seated_ and calls Seat or Unseat on a difference, which switch the body,
 * the car's input and the cameras together and swing the door. Trigger contacts only report a
 * state to the bridge and show the button; they never seat the player themselves. While seated,
 * LateUpdate carries the player's object along with the car.
 */
#include "platform/carkit/player_trigger_handler.h"

#include "platform/carkit/cameras.h"
#include "platform/carkit/car_controller.h"
#include "platform/carkit/character_control.h"
#include "platform/carkit/driving_bridge.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace zv {

namespace {

constexpr Vec3 kDoorClosed{-90, 0, 0};
constexpr Vec3 kDoorOpen{-90, 70, 0};  // the left-hand door swings outward
constexpr float kDoorSpeed = 300;      // degrees per second

void ShowGetIn(bool shown) {
  DrivingBridge* b = DrivingBridge::current();
  if (GameObject* button = b ? b->get_in_button() : nullptr) button->SetActive(shown);
}

}  // namespace

int PlayerTriggerHandler::StateForTag(std::string_view tag) {
  if (tag == "HandleTrigger") return 6;
  if (tag == "OpenCar_BaggageTrigger") return 1;
  if (tag == "OpenCar_BonnetTrigger") return 2;
  if (tag == "OpenCar_FRDoorTrigger") return 3;
  if (tag == "OpenCar_BRDoorTrigger") return 4;
  if (tag == "OpenCar_BLDoorTrigger") return 5;
  return 0;
}

void PlayerTriggerHandler::Start() {
  Scene& s = scene();
  if (!car) car = s.Find("main_game_car");
  if (!spawn_point) spawn_point = s.Find("carpoint_player_spawn");
  if (!main_camera) main_camera = s.Find("Main Camera");
  DrivingBridge* b = DrivingBridge::current();
  if (b && b->in_car()) {
    Seat();  // the city restarted while the player drove
  } else {
    ShowGetIn(false);
    SetCameras(false);
    if (CarController* cc = car ? car->GetComponent<CarController>() : nullptr) {
      // With a bridge the car ignores the driver until Seat turns its input on; without one it is
      // left on from the start.
      cc->player_input = b == nullptr;
    }
  }
}

// Runs on enter and on every stay, so if leaving one of two overlapping triggers sets the state to
// 0, the next stay in the other sets it again.
void PlayerTriggerHandler::Touch(Collider& other) {
  if (seated_) return;
  DrivingBridge* b = DrivingBridge::current();
  if (!b) return;
  const int state = StateForTag(other.gameObject()->tag());
  if (state == 6) {
    at_door_ = true;
    b->SetOpenCarState(6);
    ShowGetIn(true);
  } else if (state > 0 && !b->opening_running()) {
    b->SetOpenCarState(state);
  }
}

void PlayerTriggerHandler::OnTriggerEnter(Collider& other) { Touch(other); }
void PlayerTriggerHandler::OnTriggerStay(Collider& other) { Touch(other); }

void PlayerTriggerHandler::OnTriggerExit(Collider& other) {
  const int state = StateForTag(other.gameObject()->tag());
  if (state == 0) return;
  DrivingBridge* b = DrivingBridge::current();
  if (b) b->SetOpenCarState(0);
  if (state == 6) {
    at_door_ = false;
    ShowGetIn(false);
  }
}

void PlayerTriggerHandler::Update() {
  DrivingBridge* b = DrivingBridge::current();
  if (!b) return;
  if (b->in_car() && !seated_)
    Seat();
  else if (!b->in_car() && seated_)
    Unseat();
}

// Switches the children off but not the object itself, whose Update must keep running to notice
// the in-car flag dropping.
void PlayerTriggerHandler::SetBodyActive(bool on) {
  GameObject* me = gameObject();
  if (auto* rb = me->GetComponent<RigidBody>()) rb->set_enabled(on);
  for (auto* c : me->GetComponentsInChildren<Collider>()) c->set_enabled(on);
  if (auto* cc = me->GetComponent<CharacterControl>()) cc->set_enabled(on);
  for (GameObject* child : me->children()) child->SetActive(on);
}

void PlayerTriggerHandler::SetCameras(bool driving) {
  GameObject* cam = main_camera.get();
  if (!cam) return;
  auto* vehicle = cam->GetComponent<VehicleCamera>();
  auto* player = cam->GetComponent<PlayerCamera>();
  if (vehicle) {
    vehicle->set_enabled(driving);
    if (driving) vehicle->Snap();
  }
  if (player) {
    player->set_enabled(!driving);
    if (!driving) player->Snap();
  }
}

void PlayerTriggerHandler::Seat() {
  seated_ = true;
  // Cleared by hand, along with the button and the state, so that seating does not depend on an
  // exit event from colliders about to be switched off.
  at_door_ = false;
  ShowGetIn(false);
  if (DrivingBridge* b = DrivingBridge::current()) b->SetOpenCarState(0);
  SetBodyActive(false);
  if (CarController* cc = car ? car->GetComponent<CarController>() : nullptr)
    cc->player_input = true;
  SetCameras(true);
  // Stopping by name first keeps a quick in-and-out from leaving two routines turning the same
  // door against each other.
  StopCoroutine("SwingDoor");
  StartCoroutine(SwingDoor(), "SwingDoor");
}

void PlayerTriggerHandler::Unseat() {
  seated_ = false;
  if (CarController* cc = car ? car->GetComponent<CarController>() : nullptr) {
    cc->player_input = false;
  }
  if (GameObject* spawn = spawn_point.get()) {
    // The object has been riding at the car's own position, so it is moved to the spawn point
    // before its colliders come back on; otherwise they would appear inside the car.
    transform().set_position(spawn->transform().position());
  }
  if (GameObject* c = car.get()) {
    // Only the car's yaw is taken, so the player stands upright beside a tilted car.
    transform().set_rotation(EulerToQuat({0, c->transform().euler_angles().y, 0}));
  }
  SetBodyActive(true);
  SetCameras(false);
  StopCoroutine("SwingDoor");
  StartCoroutine(SwingDoor(), "SwingDoor");
}

void PlayerTriggerHandler::LateUpdate() {
  // Seated, the player rides at the car, so distances to the car stay small.
  if (!seated_) return;
  if (GameObject* c = car.get()) transform().set_position(c->transform().position());
}

Routine PlayerTriggerHandler::SwingDoor() {
  const Quat open = EulerToQuat(kDoorOpen), closed = EulerToQuat(kDoorClosed);
  // Turns the door one frame's share and returns true while more than 0.01 degrees remain; a
  // missing door returns false, which ends the closing loop.
  auto turn = [this](const Quat& to) {
    GameObject* door = driver_door.get();
    if (!door) return false;
    Transform& t = door->transform();
    t.set_local_rotation(RotateTowards(t.local_rotation(), to, kDoorSpeed * delta_time()));
    return AngleBetween(t.local_rotation(), to) > 0.01f;
  };
  // At 300 degrees per second the 70 degree swing takes about 0.23 s, so the door stands open for
  // the rest of the 0.45 s before it closes.
  for (float t = 0; t < 0.45f && driver_door; t += delta_time()) {
    turn(open);
    co_await NextFrame{};
  }
  while (turn(closed)) co_await NextFrame{};
}

}  // namespace zv

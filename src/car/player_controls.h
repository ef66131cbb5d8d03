// The player's controls: every named control, the sources that hold it (the on-screen touch
// control, keys, the game controller) and what it does, in one table. This is the only road
// from a device to the driving bridge and the walker: the input layer tracks the sources and
// reports each change of a control's value, and the row's operation turns it into a call of
// GameControl (or of the walker, the horn or the camera's look). One sign convention: the back
// pedal runs -1..0, so it reverses from rest and brakes while the car rolls forward.
#pragma once

#include <span>

#include "platform/engine/input.h"
#include "platform/engine/object_ref.h"

namespace zv {
class CameraLook;
class CharacterControl;
}  // namespace zv

namespace zv::game {

class GameControl;
class Game_controller;

// Whom the controls act on, bound by the scene.
struct ControlTargets {
  Ref<GameControl> game_control;
  Ref<CharacterControl> walker;
  Ref<Game_controller> horn;  // HornOn / HornOff
  Ref<CameraLook> look;
  ObjectRef get_out_button;  // the get-in/get-out control gets out only while it is shown
};

struct PlayerControl {
  ControlSpec def;
  const char* effect;  // what a change does, as a line of the table: "VehicleAccelBack(value)"
  void (*apply)(const ControlTargets& targets, float value);
};

std::span<const PlayerControl> PlayerControls();

// Defines every control of the table on the input layer, acting on `targets`.
void DefinePlayerControls(Input& input, const ControlTargets& targets);

}  // namespace zv::game

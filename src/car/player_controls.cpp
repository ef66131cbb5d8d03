/*
 * Ties each control's sources to a small function in one constant table and registers the rows
 * with the input layer. A changed value goes through its row's function to the bridge, the walker,
 * the horn or the camera look, once that target is found to exist. The rows keep no state. Some
 * keys feed several rows, as A does for steering and walking, and those two rows pass the value on
 * without looking at the driving flag; jump and get_in_out do look at it.
 */
#include "car/player_controls.h"

#include "car/game_control.h"
#include "flow/game_controller.h"
#include "platform/carkit/camera_look.h"
#include "platform/carkit/character_control.h"
#include "platform/engine/game_object.h"

namespace zv::game {

namespace {

using Kind = ControlSource::Kind;
using Type = ControlSpec::Type;

// The scale gives a source its sign within the control's range, so a left button with -1 pulls
// steering toward -1. The axis picks a component of a two-way element: walking_stick uses 0 for x
// and 1 for y.
ControlSource Touch(const char* element, float scale = 1, int axis = 0) {
  return {Kind::kTouch, element, scale, axis};
}
ControlSource Key(const char* key, float scale = 1) { return {Kind::kKey, key, scale, 0}; }
ControlSource Pad(const char* axis, float scale = 1) { return {Kind::kPadAxis, axis, scale, 0}; }
ControlSource Button(const char* button) { return {Kind::kPadButton, button, 1, 0}; }

ControlSpec Axis(const char* name, float min, float max, std::vector<ControlSource> sources) {
  return {name, Type::kAxis, min, max, std::move(sources)};
}
// The range 0 to 1 lets the rows read any non-zero value as held.
ControlSpec Press(const char* name, std::vector<ControlSource> sources) {
  return {name, Type::kButton, 0, 1, std::move(sources)};
}

// Resolved on each event, not at registration, so callers must test the result every time.
GameControl* Bridge(const ControlTargets& t) { return t.game_control.get(); }

// Y and the desktop's E press whichever of the get-in and get-out buttons is shown, so they
// work exactly where a finger would.
void GetInOrOut(const ControlTargets& t) {
  GameControl* gc = Bridge(t);
  if (!gc) return;
  GameObject* get_in = gc->getInVehicle.get();
  GameObject* get_out = t.get_out_button.get();
  // The driving flag and the visible button must agree, so on foot with no get-in button shown the
  // press does nothing. The else keeps one press to one call: with two separate tests, a driving
  // flag changed by GetInVehicle() could let the same press get out again.
  if (!GameControl::driving && get_in && get_in->activeInHierarchy()) {
    gc->GetInVehicle();
  } else if (GameControl::driving && get_out && get_out->activeInHierarchy()) {
    gc->GetOutVehicle();
  }
}

// Each operation captures nothing, which is what lets it convert to the plain function pointer in
// PlayerControl. A new row needs the same: anything it acts on has to come through the targets
// argument.
const PlayerControl kControls[] = {
    {Axis("accel_forward", 0, 1, {Touch("button_gas"), Key("w"), Key("up"), Pad("righttrigger")}),
     "VehicleAccelForward(value)",
     [](const ControlTargets& t, float v) {
       if (auto* gc = Bridge(t)) gc->VehicleAccelForward(v);
     }},
    {Axis("accel_back", -1, 0,
          {Touch("button_brake", -1), Key("s", -1), Key("down", -1), Pad("lefttrigger", -1)}),
     "VehicleAccelBack(value)",
     [](const ControlTargets& t, float v) {
       // The sources are scaled by -1 to fit the range -1 to 0: a trigger pulled to 0.6 arrives
       // here as -0.6 and is passed on with its sign.
       if (auto* gc = Bridge(t)) gc->VehicleAccelBack(v);
     }},
    {Axis("steer", -1, 1,
          {Touch("button_steer_left", -1), Touch("button_steer_right"), Key("a", -1),
           Key("left", -1), Key("d"), Key("right"), Pad("leftx")}),
     "VehicleSteer(value)",
     [](const ControlTargets& t, float v) {
       if (auto* gc = Bridge(t)) gc->VehicleSteer(v);
     }},
    {Press("handbrake", {Touch("button_handbrake"), Key("space"), Button("b")}),
     "VehicleHandBrake(held)",
     [](const ControlTargets& t, float v) {
       // Press and release both matter, so the value becomes a held flag. Space also feeds the
       // jump row, and this row still fires on foot.
       if (auto* gc = Bridge(t)) gc->VehicleHandBrake(v != 0);
     }},
    {Press("boost", {Touch("button_boost"), Key("left shift"), Button("x")}), "VehicleShift(held)",
     [](const ControlTargets& t, float v) {
       if (auto* gc = Bridge(t)) gc->VehicleShift(v != 0);
     }},
    // Space is the handbrake in the car; a jump asked for there would wait for the walk.
    {Press("jump", {Touch("button_jump"), Key("space"), Button("a")}),
     "Jumping() on press, on foot",
     [](const ControlTargets& t, float v) {
       // A release arrives as 0 and is dropped, so one press asks for one jump.
       if (auto* gc = Bridge(t); gc && v != 0 && !GameControl::driving) gc->Jumping();
     }},
    {Press("get_in_out", {Key("e"), Button("y")}),
     "GetInVehicle() or GetOutVehicle() on press, where that button is shown",
     [](const ControlTargets& t, float v) {
       if (v != 0) GetInOrOut(t);
     }},
    {Axis("move_x", -1, 1,
          {Touch("walking_stick", 1, 0), Key("a", -1), Key("left", -1), Key("d"), Key("right"),
           Pad("leftx")}),
     "walker's move_input.x = value",
     [](const ControlTargets& t, float v) {
       if (auto* w = t.walker.get()) w->move_input.x = v;
     }},
    // SDL's stick y grows downward.
    {Axis("move_y", -1, 1,
          {Touch("walking_stick", 1, 1), Key("w"), Key("up"), Key("s", -1), Key("down", -1),
           Pad("lefty", -1)}),
     "walker's move_input.y = value",
     [](const ControlTargets& t, float v) {
       if (auto* w = t.walker.get()) w->move_input.y = v;
     }},
    {Press("horn", {Touch("button_horn"), Key("h"), Button("leftshoulder")}),
     "HornOn() on press, HornOff() on release",
     [](const ControlTargets& t, float v) {
       if (auto* h = t.horn.get()) v != 0 ? h->HornOn() : h->HornOff();
     }},
    // The right stick turns the view as a drag on the free screen does (CameraLook).
    {Axis("look_x", -1, 1, {Pad("rightx")}), "look's stick.x = value (turns right)",
     [](const ControlTargets& t, float v) {
       if (auto* l = t.look.get()) l->stick.x = v;
     }},
    {Axis("look_y", -1, 1, {Pad("righty", -1)}), "look's stick.y = value (turns up)",
     [](const ControlTargets& t, float v) {
       // The source's -1 undoes the downward-growing stick y: pushed halfway up it reads -0.5 and
       // reaches the look as 0.5.
       if (auto* l = t.look.get()) l->stick.y = v;
     }},
};

}  // namespace

// The span views a table with static lifetime, so a caller may keep it.
std::span<const PlayerControl> PlayerControls() { return kControls; }

void DefinePlayerControls(Input& input, const ControlTargets& targets) {
  for (const PlayerControl& c : kControls) {
    const auto apply = c.apply;
    // The callback outlives this call, so it holds its own copy of the targets. Rebinding a field
    // of the caller's struct afterwards does not reach controls already defined.
    input.DefineControl(c.def, [apply, targets](float v) { apply(targets, v); });
  }
}

}  // namespace zv::game

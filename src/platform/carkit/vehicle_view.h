// The driving interface's view of the car: the speed text and the get-out button's label in
// the player's language, and the get-out button, shown only while the player drives, the shown
// speed is under 20 km/h and leaving the car is allowed here. WaterReset, on the car, reloads the
// scene when the car falls into water (a trigger tagged "Water").
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/ui_elements.h"

namespace zv {

class VehicleView : public Component {
 public:
  static constexpr const char* kTypeName = "VehicleView";

  ObjectRef car;
  ObjectRef get_out_button;
  ObjectRef driving_panel;  // the driving interface; shown exactly while the player drives
  Ref<UiText> speed_text;
  Ref<UiText> get_out_text;  // "exit" / "выход"
  float exit_speed_kmh = 20;

  int displayed_speed_kmh() const { return displayed_; }
  void Update() override;

 private:
  int displayed_ = -1;
  bool russian_ = false;
};

class WaterReset : public Component {
 public:
  static constexpr const char* kTypeName = "WaterReset";
  int scene_number = 2;
  // Called by name just before the reload, so the game can put the car somewhere the
  // reloaded scene will not drop it straight back into the water.
  Ref<Component> before_reload;
  std::string before_reload_operation;
  void OnTriggerEnter(Collider& other) override;

 private:
  bool requested_ = false;
};

}  // namespace zv

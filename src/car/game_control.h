// GameControl: the city's driving bridge. Its class-level values carry the on-screen
// controls' inputs to the car kit and hold the `driving` flag; they keep their values
// across reloads of the city. The instance runs the get-in/get-out lockout, the camera
// switch and the car openings.
#pragma once

#include "platform/engine/component.h"

namespace zv::game {

enum class ControlMode { simple = 1, touch = 2 };

class GameControl : public Component {
 public:
  static constexpr const char* kTypeName = "GameControl";

  // The bridge of the current city scene; set when the component is created.
  static inline GameControl* manager = nullptr;
  static inline float accelFwd = 0;
  static inline float accelBack = 0;
  static inline float steerAmount = 0;
  static inline bool shift = false;
  static inline bool brake = false;
  static inline bool driving = false;
  static inline bool jump = false;

  ControlMode controlMode = ControlMode::simple;

  void Awake() override { manager = this; }
  void OnDestroy() override {
    if (manager == this) manager = nullptr;
  }
};

}  // namespace zv::game

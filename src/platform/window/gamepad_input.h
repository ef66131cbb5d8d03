// Game controllers: the left stick walks and steers, the triggers are the pedals, A jumps,
// B is the handbrake, X the boost and Y the get-in/get-out key. Driving operations go to the
// scene's "GameControl" object by name, as the on-screen controls do.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/object_ref.h"

namespace zv {

class GamepadInput {
 public:
  explicit GamepadInput(Engine& engine) : engine_(engine) {}
  ~GamepadInput();
  // Takes SDL controller events; returns true when the event was a controller's.
  bool Handle(const void* sdl_event);
  void SceneLoaded() { control_ = {}; }

 private:
  void CallControl(std::string_view operation, std::string_view argument);
  void Axis(int axis, float value);
  void Button(int button, bool down);

  Engine& engine_;
  std::vector<void*> controllers_;  // SDL_GameController*
  Ref<Component> control_;
  float steer_ = 0;
  bool forward_ = false;
  bool back_ = false;
};

}  // namespace zv

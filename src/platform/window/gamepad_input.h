// Game controllers: reports their sticks, triggers and buttons to the input layer under
// SDL's names ("leftx", "righttrigger", "a", "y"); what each one does is the game's table
// of controls. Sticks and triggers lose a small dead zone around rest.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

namespace zv {

class GamepadInput {
 public:
  explicit GamepadInput(Engine& engine) : engine_(engine) {}
  ~GamepadInput();
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;
  // Takes SDL controller events; returns true when the event was a controller's.
  bool Handle(const void* sdl_event);

 private:
  Engine& engine_;
  std::vector<void*> controllers_;  // SDL_GameController*
};

}  // namespace zv

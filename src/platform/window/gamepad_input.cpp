/*
 * Keeps the list of open SDL controllers up to date as they come and go, and passes their axis and
 * button events to the engine's input by SDL name. The handles are owned here and closed on
 * removal or destruction, which must happen before SDL shuts down.
 */
#include "platform/window/gamepad_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace zv {

namespace {
constexpr float kDeadZone = 0.18f;
// The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp. Values outside
// the dead zone are not rescaled: 5000 (about 0.15) gives 0, while 8000 gives about 0.24.
float Normalise(Sint16 v) {
  const float f = std::max(-1.0f, static_cast<float>(v) / 32767.0f);
  return std::abs(f) < kDeadZone ? 0.0f : f;
}
}  // namespace

GamepadInput::~GamepadInput() {
  for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

bool GamepadInput::Handle(const void* event) {
  const auto& e = *static_cast<const SDL_Event*>(event);
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, `which` is a device index; for a removed one it is an instance id,
      // which is why removal compares joystick instance ids.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        controllers_.push_back(c);
        engine_.log().Info(std::string("game controller: ") + SDL_GameControllerName(c));
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        auto* c = static_cast<SDL_GameController*>(*it);
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
          SDL_GameControllerClose(c);
          controllers_.erase(it);
          break;
        }
      }
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
      // SDL returns null for an axis it has no name for; the event is still reported as handled.
      if (const char* name = SDL_GameControllerGetStringForAxis(axis)) {
        engine_.input().SetPadAxis(name, Normalise(e.caxis.value));
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
      if (const char* name = SDL_GameControllerGetStringForButton(button)) {
        engine_.input().SetPadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace zv

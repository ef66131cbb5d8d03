#include "platform/window/gamepad_input.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "platform/engine/game_object.h"

namespace zv {

namespace {
constexpr float kDeadZone = 0.18f;
float Normalise(Sint16 v) {
  const float f = std::max(-1.0f, static_cast<float>(v) / 32767.0f);
  return std::abs(f) < kDeadZone ? 0.0f : f;
}
}  // namespace

GamepadInput::~GamepadInput() {
  for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

void GamepadInput::CallControl(std::string_view operation, std::string_view argument) {
  if (!control_) {
    if (GameObject* o = engine_.scene().Find("GameControl")) {
      for (auto& c : o->components()) {
        if (c->HasOperation(operation)) control_ = Ref<Component>(c.get());
      }
    }
  }
  if (Component* c = control_.get()) c->Call(operation, argument);
}

void GamepadInput::Axis(int axis, float v) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      engine_.input().Hold("move_x", v);
      if (std::abs(v - steer_) > 0.02f || (v == 0 && steer_ != 0)) {
        steer_ = v;
        CallControl("VehicleSteer", std::to_string(v));
      }
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      engine_.input().Hold("move_y", -v);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      if ((v > 0.15f) != forward_) {
        forward_ = v > 0.15f;
        CallControl("VehicleAccelForward", forward_ ? "1" : "0");
      }
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      if ((v > 0.15f) != back_) {
        back_ = v > 0.15f;
        CallControl("VehicleAccelBack", back_ ? "1" : "0");
      }
      break;
    default:
      break;
  }
}

void GamepadInput::Button(int button, bool down) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      if (down) CallControl("Jumping", "");
      break;
    case SDL_CONTROLLER_BUTTON_B:
      CallControl("VehicleHandBrake", down ? "1" : "0");
      break;
    case SDL_CONTROLLER_BUTTON_X:
      CallControl("VehicleShift", down ? "1" : "0");
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      engine_.input().SetKey("e", down);
      break;
    default:
      break;
  }
}

bool GamepadInput::Handle(const void* event) {
  const auto& e = *static_cast<const SDL_Event*>(event);
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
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
    case SDL_CONTROLLERAXISMOTION:
      Axis(e.caxis.axis, Normalise(e.caxis.value));
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default:
      return false;
  }
}

}  // namespace zv

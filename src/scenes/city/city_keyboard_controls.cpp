// The keyboard on a desktop drives the same named controls as the on-screen ones: WASD or
// the arrows walk and drive, space jumps on foot and is the handbrake in the car, left shift
// boosts. Only changes of the keys are passed on, so a finger on a pedal or a console `hold`
// is never overridden by keys nobody touches.
#include "car/game_control.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

namespace {

class KeyboardControls : public Component {
 public:
  static constexpr const char* kTypeName = "KeyboardControls";

  void Update() override {
    Input& in = engine().input();
    const float forward = Key(in, "w", "up"), back = Key(in, "s", "down");
    const float left = Key(in, "a", "left"), right = Key(in, "d", "right");
    Pass(in, "accel_forward", forward, last_.forward);
    Pass(in, "accel_back", back, last_.back);
    Pass(in, "steer", right - left, last_.steer);
    Pass(in, "move_y", forward - back, last_.move_y);
    Pass(in, "move_x", right - left, last_.move_x);
    Pass(in, "boost", in.GetKey("left shift") ? 1.0f : 0.0f, last_.boost);
    const bool space = in.GetKey("space");
    const bool driving = game::GameControl::driving;
    if (space && !last_space_ && !driving) in.Hold("jump", 1);
    last_space_ = space;
    Pass(in, "handbrake", space && driving ? 1.0f : 0.0f, last_.handbrake);
  }

 private:
  struct Values {
    float forward = 0, back = 0, steer = 0, move_x = 0, move_y = 0, boost = 0, handbrake = 0;
  };

  static float Key(const Input& in, const char* a, const char* b) {
    return in.GetKey(a) || in.GetKey(b) ? 1.0f : 0.0f;
  }

  static void Pass(Input& in, const char* control, float value, float& last) {
    if (value == last) return;
    last = value;
    if (value != 0) {
      in.Hold(control, value);
    } else {
      in.Release(control);
    }
  }

  Values last_;
  bool last_space_ = false;
};

}  // namespace

void BuildKeyboardControls(Scene& scene, CityObjects&) {
  scene.CreateObject("keyboard_controls")->AddComponent<KeyboardControls>();
}

}  // namespace zv::city

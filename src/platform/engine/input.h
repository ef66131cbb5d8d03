// Named input controls and the devices that hold them. A control is an axis or a button
// with a range; each of its sources is an on-screen touch control (by the element's name),
// a key (by the engine's key name: "w", "up", "space", "left shift"), a game controller's
// axis or button (SDL's names: "leftx", "lefttrigger", "a", "y"), each scaled into the
// control's range. Devices only report what they see (a key went down, a trigger moved, a
// touch control was pressed); every control with that source follows, and the game hears
// each change of a control's value through the one function given when it was defined. The
// console's `hold` and `release` are one more source of every control. Controls belong to
// the loaded scene: they are cleared on load.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace zv {

struct ControlSource {
  enum class Kind { kTouch, kKey, kPadAxis, kPadButton };
  Kind kind = Kind::kKey;
  std::string name;
  float scale = 1;  // the control's value while the source is fully held
  int axis = 0;     // touch controls: 0 the press or a stick's x, 1 a stick's y
};

struct ControlSpec {
  enum class Type { kAxis, kButton };
  std::string name;
  Type type = Type::kAxis;
  float min = -1, max = 1;
  std::vector<ControlSource> sources;
};

class Input {
 public:
  // Called with the control's new value each time it changes.
  using ChangedFn = std::function<void(float value)>;

  // Replaces a control of the same name. Keys, pad buttons and axes already held hold it
  // at once (a scene loaded under a held pedal).
  void DefineControl(ControlSpec def, ChangedFn changed);
  void ClearControls() { controls_.clear(); }
  bool HasControl(std::string_view name) const;
  const ControlSpec* FindControl(std::string_view name) const;
  // The control's value, 0 when there is no such control.
  float Value(std::string_view name) const;
  std::vector<std::string> ControlNames() const;
  // "accel_back -1" for the control a touch element holds; empty when it holds none.
  std::string DescribeTouch(std::string_view element) const;

  // What the devices report. A touch control reports how far it is held: a button 1 or 0,
  // a stick its offset on each axis (-1..1, y up).
  void SetTouch(std::string_view element, Vec2 amount);
  void SetKey(std::string_view name, bool down);
  void SetPadAxis(std::string_view axis, float value);
  void SetPadButton(std::string_view button, bool down);

  // The console's source: holds a control at `value` (a one-sided control, such as a pedal,
  // takes it as how far it is pressed toward its end), or presses a key. False when
  // neither exists.
  bool Hold(std::string_view name, float value);
  bool Release(std::string_view name);

  static bool IsKeyName(std::string_view name);
  bool GetKey(std::string_view name) const;

  // While blocked (a full-screen advert covers the game) every control reads 0 and nothing
  // a device or the console reports reaches one; blocking lets go of everything held.
  void SetBlocked(bool blocked);
  bool blocked() const { return blocked_; }

 private:
  struct Control {
    ControlSpec def;
    ChangedFn changed;
    std::vector<float> held;  // per source, then the console's last
    float value = 0;
  };
  bool blocked_ = false;
  void Report(ControlSource::Kind kind, std::string_view name, int axis, float amount);
  static void Set(Control& c, size_t slot, float amount);
  Control* Find(std::string_view name);

  std::vector<Control> controls_;
  std::vector<std::string> keys_down_;
  std::vector<std::string> pad_buttons_down_;
  std::vector<std::pair<std::string, float>> pad_axes_;  // the ones away from rest
};

}  // namespace zv

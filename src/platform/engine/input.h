// Named input controls and keys. On-screen controls (pedals, steering, buttons held down)
// register under a name with what holding and releasing them does; the console's `hold` and
// `release` and the window's input drive the same entries. Keys are tracked by name ("w",
// "up", "space", "left shift").
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class Input {
 public:
  using HoldFn = std::function<void(float value)>;
  using ReleaseFn = std::function<void()>;

  // Replaces a control of the same name. Controls belong to the loaded scene: cleared on load.
  void RegisterControl(std::string name, HoldFn hold, ReleaseFn release);
  void ClearControls() { controls_.clear(); }
  bool HasControl(std::string_view name) const;
  bool Hold(std::string_view name, float value);
  bool Release(std::string_view name);
  std::vector<std::string> ControlNames() const;

  static bool IsKeyName(std::string_view name);
  void SetKey(std::string_view name, bool down);
  bool GetKey(std::string_view name) const;

 private:
  struct Control {
    std::string name;
    HoldFn hold;
    ReleaseFn release;
  };
  std::vector<Control> controls_;
  std::vector<std::string> keys_down_;
};

}  // namespace zv

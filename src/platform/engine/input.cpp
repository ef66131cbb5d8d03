#include "platform/engine/input.h"

#include <algorithm>
#include <array>

namespace zv {

namespace {
constexpr std::array<std::string_view, 20> kKeyNames = {
    "w",      "a", "s", "d", "up", "down", "left",   "right",  "space", "left shift",
    "lshift", "e", "f", "c", "h",  "n",    "escape", "return", "tab",   "j"};
}  // namespace

void Input::RegisterControl(std::string name, HoldFn hold, ReleaseFn release) {
  std::erase_if(controls_, [&](const Control& c) { return c.name == name; });
  controls_.push_back({std::move(name), std::move(hold), std::move(release)});
}

bool Input::HasControl(std::string_view name) const {
  return std::any_of(controls_.begin(), controls_.end(),
                     [&](const Control& c) { return c.name == name; });
}

bool Input::Hold(std::string_view name, float value) {
  for (auto& c : controls_) {
    if (c.name == name) {
      if (c.hold) c.hold(value);
      return true;
    }
  }
  if (!IsKeyName(name)) return false;
  SetKey(name, value != 0.0f);
  return true;
}

bool Input::Release(std::string_view name) {
  for (auto& c : controls_) {
    if (c.name == name) {
      if (c.release) c.release();
      return true;
    }
  }
  if (!IsKeyName(name)) return false;
  SetKey(name, false);
  return true;
}

std::vector<std::string> Input::ControlNames() const {
  std::vector<std::string> names;
  for (auto& c : controls_) names.push_back(c.name);
  return names;
}

bool Input::IsKeyName(std::string_view name) {
  return std::find(kKeyNames.begin(), kKeyNames.end(), name) != kKeyNames.end();
}

void Input::SetKey(std::string_view name, bool down) {
  const std::string key(name == "lshift" ? "left shift" : name);
  const bool is_down = GetKey(key);
  if (down && !is_down) keys_down_.push_back(key);
  if (!down) std::erase(keys_down_, key);
}

bool Input::GetKey(std::string_view name) const {
  if (name == "lshift") name = "left shift";
  return std::find(keys_down_.begin(), keys_down_.end(), name) != keys_down_.end();
}

}  // namespace zv

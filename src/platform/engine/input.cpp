/*
 * Turns device reports into control values and tells the game of each change. SetTouch, SetKey,
 * SetPadAxis and SetPadButton go through Report, which finds the matching sources and calls Set;
 * Set stores that source's share, sums the shares again and calls the control's function if the
 * value moved. Hold and Release write to the extra last slot of a control, or press and release a
 * key when no control has the name. Held keys, buttons and off-rest axes are remembered apart from
 * the controls, so DefineControl can apply them to a control defined later.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zv {

namespace {

// Limits only the names Hold and Release accept for keys; SetKey takes any name. Both spellings of
// left shift are listed because the name is checked before it is made canonical.
constexpr std::array<std::string_view, 20> kKeyNames = {
    "w",      "a", "s", "d", "up", "down", "left",   "right",  "space", "left shift",
    "lshift", "e", "f", "c", "h",  "n",    "escape", "return", "tab",   "j"};

std::string_view CanonicalKey(std::string_view name) {
  return name == "lshift" ? std::string_view("left shift") : name;
}

// Six decimals, then trailing zeros and a bare point removed: "-1.000000" becomes "-1", "0.500000"
// becomes "0.5". The point stops the trimming, so 10 keeps its zero.
std::string FormatScale(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

void Input::DefineControl(ControlSpec def, ChangedFn changed) {
  // The old control goes without a final call to its function.
  std::erase_if(controls_, [&](const Control& c) { return c.def.name == def.name; });
  Control c{std::move(def), std::move(changed), {}, 0};
  // One slot per source, plus the console's at index sources.size().
  c.held.assign(c.def.sources.size() + 1, 0.0f);
  for (size_t i = 0; i < c.def.sources.size(); ++i) {
    const ControlSource& s = c.def.sources[i];
    // Touch sources start at rest, since no touch state is remembered. A callback fired from here
    // runs before the control is in the list.
    if (s.kind == ControlSource::Kind::kKey && GetKey(s.name)) Set(c, i, 1);
    if (s.kind == ControlSource::Kind::kPadButton &&
        std::find(pad_buttons_down_.begin(), pad_buttons_down_.end(), s.name) !=
            pad_buttons_down_.end()) {
      Set(c, i, 1);
    }
    if (s.kind == ControlSource::Kind::kPadAxis) {
      for (const auto& [axis, value] : pad_axes_) {
        if (axis == s.name) Set(c, i, value);
      }
    }
  }
  controls_.push_back(std::move(c));
}

bool Input::HasControl(std::string_view name) const { return FindControl(name) != nullptr; }

// The pointer leads into controls_, so it holds only until a control is defined or the list is
// cleared.
const ControlSpec* Input::FindControl(std::string_view name) const {
  for (const Control& c : controls_) {
    if (c.def.name == name) return &c.def;
  }
  return nullptr;
}

Input::Control* Input::Find(std::string_view name) {
  for (Control& c : controls_) {
    if (c.def.name == name) return &c;
  }
  return nullptr;
}

float Input::Value(std::string_view name) const {
  for (const Control& c : controls_) {
    if (c.def.name == name) return c.value;
  }
  return 0;
}

std::vector<std::string> Input::ControlNames() const {
  std::vector<std::string> names;
  for (const Control& c : controls_) names.push_back(c.def.name);
  return names;
}

std::string Input::DescribeTouch(std::string_view element) const {
  std::string out;
  for (const Control& c : controls_) {
    for (const ControlSource& s : c.def.sources) {
      if (s.kind != ControlSource::Kind::kTouch || s.name != element) continue;
      if (!out.empty()) out += ", ";
      out += c.def.name + " " + FormatScale(s.scale);
    }
  }
  return out;
}

// A source's share is its amount times its scale; the control's value is the sum of the
// shares in its range, so opposite keys cancel and a finger adds to a key.
void Input::Set(Control& c, size_t slot, float amount) {
  // The console's slot has no source and so no scale: its amount counts as given.
  const float share = slot < c.def.sources.size() ? amount * c.def.sources[slot].scale : amount;
  c.held[slot] = share;
  float sum = 0;
  for (float h : c.held) sum += h;
  float value = Clamp(sum, c.def.min, c.def.max);
  // A button reads 1 for a nonzero sum of either sign, so a share of 0.3 is a full press.
  if (c.def.type == ControlSpec::Type::kButton) value = value != 0 ? 1.0f : 0.0f;
  if (value == c.value) return;
  // Stored before the call, so a callback reading a listed control sees the new value. Keep the
  // call last: it may change controls_ and leave c invalid.
  c.value = value;
  if (c.changed) c.changed(value);
}

void Input::SetBlocked(bool blocked) {
  if (blocked == blocked_) return;
  // Set before the callbacks below, so whatever they report is already dropped.
  blocked_ = blocked;
  if (!blocked_) return;
  const size_t count = controls_.size();
  for (size_t ci = 0; ci < controls_.size() && controls_.size() == count; ++ci) {
    Control& c = controls_[ci];
    // Shares are cleared even where the value is 0, since opposite ones may be cancelling out.
    // Nothing is restored on unblocking; a control moves again at the next report.
    std::fill(c.held.begin(), c.held.end(), 0.0f);
    if (c.value == 0) continue;
    c.value = 0;
    if (c.changed) c.changed(0);
  }
}

void Input::Report(ControlSource::Kind kind, std::string_view name, int axis, float amount) {
  if (blocked_) return;
  // A callback may define or clear controls; walk by index and stop if the list changes.
  const size_t count = controls_.size();
  for (size_t ci = 0; ci < controls_.size() && controls_.size() == count; ++ci) {
    for (size_t i = 0; i < controls_[ci].def.sources.size(); ++i) {
      const ControlSource& s = controls_[ci].def.sources[i];
      // Keys, buttons and pad axes are reported with axis 0, so their sources must keep that
      // default to match.
      if (s.kind != kind || s.name != name || s.axis != axis) continue;
      Set(controls_[ci], i, amount);
      // Leave before the loop condition indexes a list that the callback has resized.
      if (controls_.size() != count) return;
    }
  }
}

void Input::SetTouch(std::string_view element, Vec2 amount) {
  Report(ControlSource::Kind::kTouch, element, 0, amount.x);
  Report(ControlSource::Kind::kTouch, element, 1, amount.y);
}

void Input::SetKey(std::string_view name, bool down) {
  const std::string key(CanonicalKey(name));
  const bool was_down = GetKey(key);
  if (down == was_down) return;
  if (down) {
    keys_down_.push_back(key);
  } else {
    // The key list is updated before Report, and also while blocked, so GetKey follows the device
    // either way.
    std::erase(keys_down_, key);
  }
  Report(ControlSource::Kind::kKey, key, 0, down ? 1.0f : 0.0f);
}

void Input::SetPadAxis(std::string_view axis, float value) {
  if (!std::isfinite(value)) value = 0;
  std::erase_if(pad_axes_, [&](const auto& a) { return a.first == axis; });
  // Kept unscaled; each control applies its own scale when it is defined.
  if (value != 0) pad_axes_.emplace_back(std::string(axis), value);
  Report(ControlSource::Kind::kPadAxis, axis, 0, value);
}

void Input::SetPadButton(std::string_view button, bool down) {
  const auto held = std::find(pad_buttons_down_.begin(), pad_buttons_down_.end(), button);
  if (down == (held != pad_buttons_down_.end())) return;
  if (down) {
    pad_buttons_down_.emplace_back(button);
  } else {
    pad_buttons_down_.erase(held);
  }
  Report(ControlSource::Kind::kPadButton, button, 0, down ? 1.0f : 0.0f);
}

bool Input::Hold(std::string_view name, float value) {
  if (Control* c = Find(name)) {
    // True because the name exists, even though nothing is held.
    if (blocked_) return true;
    if (!std::isfinite(value)) value = 0;
    // A pedal is pressed by a depth: the sign comes from the end it moves toward.
    if (c->def.max <= 0 && c->def.min < 0) value = -std::abs(value);
    // In a range of 0 to 1, -0.5 becomes 0.5; in -1 to 0, 0.5 has become -0.5 above; in -1 to 1
    // the sign stays as given.
    if (c->def.min >= 0 && c->def.max > 0) value = std::abs(value);
    Set(*c, c->def.sources.size(), value);
    return true;
  }
  if (!IsKeyName(name)) return false;
  SetKey(name, value != 0.0f);
  return true;
}

bool Input::Release(std::string_view name) {
  if (Control* c = Find(name)) {
    // Clears only the console's share; a key or finger on the same control still holds it.
    Set(*c, c->def.sources.size(), 0);
    return true;
  }
  if (!IsKeyName(name)) return false;
  SetKey(name, false);
  return true;
}

bool Input::IsKeyName(std::string_view name) {
  return std::find(kKeyNames.begin(), kKeyNames.end(), name) != kKeyNames.end();
}

bool Input::GetKey(std::string_view name) const {
  name = CanonicalKey(name);
  return std::find(keys_down_.begin(), keys_down_.end(), name) != keys_down_.end();
}

}  // namespace zv

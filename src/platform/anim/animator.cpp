#include "platform/anim/animator.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace zv {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Sine of a cycle position; `cycles` grows without bound, so reduce it first to keep
// precision after hours of play.
float CycleSine(double cycles) {
  const double frac = cycles - std::floor(cycles);
  return static_cast<float>(std::sin(frac * kTwoPi));
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
  for (Flag& f : flags_) {
    if (f.name == name) {
      f.value = value;
      return;
    }
  }
  flags_.push_back({std::string(name), value});
}

bool Animator::GetBool(std::string_view name) const {
  for (const Flag& f : flags_) {
    if (f.name == name) return f.value;
  }
  return false;
}

void Animator::AddBob(ObjectRef target, float amplitude, float period) {
  GameObject* o = target.get();
  if (!o || period <= 0) return;
  bobs_.push_back({target, o->transform().local_position(), amplitude, period});
}

void Animator::AddSpin(ObjectRef target, float degrees_per_second) {
  GameObject* o = target.get();
  if (!o) return;
  spins_.push_back({target, o->transform().local_rotation(), degrees_per_second});
}

void Animator::AddPose(std::string pose, std::string flag) {
  poses_.push_back({std::move(pose), std::move(flag)});
}

const std::string& Animator::pose() const {
  for (const Pose& p : poses_) {
    if (GetBool(p.flag)) return p.pose;
  }
  return default_pose;
}

void Animator::AddLimbSwing(LimbSwing swing) {
  GameObject* o = swing.limb.get();
  if (!o) return;
  const Quat rest = o->transform().local_rotation();
  limbs_.push_back({std::move(swing), rest});
}

void Animator::Awake() {
  Expose("SetBool", [this](std::string_view arg) {
    // "name true|false": lets the console and bindings drive a flag.
    const size_t space = arg.find(' ');
    if (space == std::string_view::npos) return;
    SetBool(arg.substr(0, space), arg.substr(space + 1) == "true");
  });
}

void Animator::LateUpdate() {
  clock_ += time().delta;
  Apply();
}

void Animator::Apply() {
  for (const Bob& b : bobs_) {
    if (GameObject* o = b.target.get()) {
      const float dy = b.amplitude * CycleSine(clock_ / b.period);
      o->transform().set_local_position(b.rest + Vec3(0, dy, 0));
    }
  }
  for (const Spin& s : spins_) {
    if (GameObject* o = s.target.get()) {
      const double turns = clock_ * s.degrees_per_second / 360.0;
      const float degrees = static_cast<float>((turns - std::floor(turns)) * 360.0);
      o->transform().set_local_rotation(s.rest * glm::angleAxis(glm::radians(degrees), kVecUp));
    }
  }
  for (const Limb& l : limbs_) {
    GameObject* o = l.swing.limb.get();
    if (!o) continue;
    const bool on = l.swing.flag.empty() || GetBool(l.swing.flag);
    if (!on) {
      o->transform().set_local_rotation(l.rest);
      continue;
    }
    const float degrees =
        l.swing.amplitude_degrees * CycleSine(clock_ * l.swing.frequency + l.swing.phase);
    const Vec3 axis = glm::normalize(l.swing.axis);
    o->transform().set_local_rotation(l.rest * glm::angleAxis(glm::radians(degrees), axis));
  }
}

}  // namespace zv

/*
 * Keeps a figure's named parameters and turns them, with a running clock, into local transforms.
 * Setters write flags_; LateUpdate then advances clock_, has Apply write the bobs, spins and limb
 * swings, and hands the same flags_ to states_ for the keyframed bones. Motions are computed from
 * a stored rest and the clock, not from the previous frame's transform, so they do not drift.
 * Parameter ids are indexes into flags_, which only grows.
 */
#include "platform/anim/animator.h"

#include <algorithm>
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

// Looks the name up and appends it when new. Appending may move the vector's storage, so a pointer
// from Find must not be kept across this call.
int Animator::ParamId(std::string_view name) {
  for (size_t i = 0; i < flags_.size(); ++i) {
    if (flags_[i].name == name) return static_cast<int>(i);
  }
  flags_.push_back({std::string(name)});
  return static_cast<int>(flags_.size() - 1);
}

// An id out of range is ignored. Only a change from false to true counts as a raise: true, true,
// false, true on a fresh flag adds two.
void Animator::SetBool(int id, bool value) {
  if (id < 0 || static_cast<size_t>(id) >= flags_.size()) return;
  AnimParam& f = flags_[static_cast<size_t>(id)];
  if (value && !f.value) ++f.raises;  // counted, so no pulse is ever missed
  f.value = value;
}

// The raise counts stay as they are: zeroing them would make SwingWeight see a difference from
// raises_seen and start a clip nobody asked for.
void Animator::ResetStates() {
  for (AnimParam& f : flags_) {
    f.value = false;
    f.number = 0;
  }
  states_.Reset(flags_);
}

void Animator::SetFloat(int id, float value) {
  if (id < 0 || static_cast<size_t>(id) >= flags_.size()) return;
  flags_[static_cast<size_t>(id)].number = value;
}

void Animator::SetBool(std::string_view name, bool value) { SetBool(ParamId(name), value); }
void Animator::SetFloat(std::string_view name, float value) { SetFloat(ParamId(name), value); }

// Never adds a name, so reading an unknown parameter leaves flags_ unchanged; null means it has
// not been seen.
const AnimParam* Animator::Find(std::string_view name) const {
  for (const AnimParam& f : flags_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

bool Animator::GetBool(std::string_view name) const {
  const AnimParam* f = Find(name);
  return f && f->value;
}

float Animator::GetFloat(std::string_view name) const {
  const AnimParam* f = Find(name);
  return f ? f->number : 0;
}

void Animator::AddBob(ObjectRef target, float amplitude, float period) {
  GameObject* o = target.get();
  // Apply divides by the period, so zero or less is refused here.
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
  // Read before the swing is moved into the list. When several swings share a limb, Apply starts
  // from the rest of the first one added.
  const Quat rest = o->transform().local_rotation();
  limbs_.push_back({std::move(swing), rest});
}

void Animator::Awake() {
  Expose("SetBool", [this](std::string_view arg) {
    // "name true|false": lets the console and bindings drive a flag.
    const size_t space = arg.find(' ');
    if (space == std::string_view::npos) return;
    // Any text other than exactly "true" after the first space clears the flag.
    SetBool(arg.substr(0, space), arg.substr(space + 1) == "true");
  });
}

size_t Animator::FirstLimbEntry(const GameObject* limb) const {
  for (size_t i = 0; i < limbs_.size(); ++i) {
    if (limbs_[i].swing.limb.get() == limb) return i;
  }
  return limbs_.size();
}

// For a clip, the weight is the smallest of 1, the ease in and the ease out. With play_seconds 2
// it is 0.4 at 0.1 s, 1 at 1 s and 0.4 again at 1.9 s; a clip under 0.5 s never reaches 1. A raise
// in mid-clip restarts it from weight 0.
float Animator::SwingWeight(Limb& l) {
  const AnimParam* flag = Find(l.swing.flag);
  const bool up = l.swing.flag.empty() || (flag && flag->value);
  if (l.swing.play_seconds <= 0) return up ? 1.0f : 0.0f;
  const uint32_t raises = flag ? flag->raises : 0;
  if (raises != l.raises_seen) {
    l.raises_seen = raises;
    l.clip_start = clock_;
  }
  if (l.clip_start < 0) return 0;
  const double t = clock_ - l.clip_start;
  const double length = l.swing.play_seconds;
  if (t >= length) {
    l.clip_start = -1;
    return 0;
  }
  constexpr double kEase = 0.25;  // seconds to swing in and to settle back
  return static_cast<float>(std::min({1.0, t / kEase, (length - t) / kEase}));
}

void Animator::LateUpdate() {
  clock_ += time().delta;
  Apply();
  // Runs after Apply, so a bone that is both swung and posed by the states ends up with the
  // states' rotation.
  states_.Update(time().delta, flags_);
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
      // Whole turns are dropped in double before narrowing to float: 90 degrees a second at 5 s is
      // 1.25 turns, which gives 90 degrees.
      const double turns = clock_ * s.degrees_per_second / 360.0;
      const float degrees = static_cast<float>((turns - std::floor(turns)) * 360.0);
      o->transform().set_local_rotation(s.rest * glm::angleAxis(glm::radians(degrees), kVecUp));
    }
  }
  // Swings that share a limb add up, in the order added; a limb none of them moves rests.
  for (size_t i = 0; i < limbs_.size(); ++i) {
    GameObject* o = limbs_[i].swing.limb.get();
    // The first entry of a limb handles its later ones too, so the limb is written once and each
    // SwingWeight runs once.
    if (!o || FirstLimbEntry(o) != i) continue;
    Quat q = limbs_[i].rest;
    for (size_t j = i; j < limbs_.size(); ++j) {
      Limb& l = limbs_[j];
      if (l.swing.limb.get() != o) continue;
      const float weight = SwingWeight(l);
      if (weight <= 0) continue;
      // A clip measures time from its own start, so it begins at the same phase on each raise; a
      // continuous swing follows the shared clock.
      const double t = l.clip_start >= 0 ? clock_ - l.clip_start : clock_;
      const float degrees =
          weight * (l.swing.offset_degrees +
                    l.swing.amplitude_degrees * CycleSine(t * l.swing.frequency + l.swing.phase));
      // Multiplied on the right, so each swing turns about the limb's axis as left by the swings
      // before it. The axis may have any length except zero.
      q = q * glm::angleAxis(glm::radians(degrees), glm::normalize(l.swing.axis));
    }
    o->transform().set_local_rotation(q);
  }
}

}  // namespace zv

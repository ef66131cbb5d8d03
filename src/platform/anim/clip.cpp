/*
 * Turns tables of timed keys into clips and reads poses back out of them. Construction converts
 * each kept track's Euler angles to quaternions once, so playback only interpolates. A player maps
 * elapsed seconds through ClipTime, passes the result to Sample, and can mix the resulting poses
 * with Blend.
 */
#include "platform/anim/clip.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Eases in and out of each key, so a limb slows into its extremes.
float Ease(float u) { return u * u * (3 - 2 * u); }

// The segment of `times` holding `t` and how far into it `t` lies (0..1, eased).
template <class Value, class Mix>
Value Between(const std::vector<float>& times, const Value* values, float t, const Mix& mix) {
  if (t <= times.front()) return values[0];
  const size_t n = times.size();
  if (t >= times[n - 1]) return values[n - 1];
  // The two returns above leave t strictly between the first and last key, so the scan stops
  // inside the array and i - 1 is valid. With keys at 0.4 and 0.8, t = 0.5 gives u = 0.25, eased
  // to about 0.156.
  size_t i = 1;
  while (times[i] < t) ++i;
  const float span = times[i] - times[i - 1];
  const float u = span > 0 ? (t - times[i - 1]) / span : 1.0f;
  return mix(values[i - 1], values[i], Ease(u));
}

}  // namespace

Pose Blend(const Pose& a, const Pose& b, float w) {
  if (w <= 0) return a;
  if (w >= 1) return b;
  Pose out;
  for (size_t i = 0; i < kMaxBones; ++i) out.turn[i] = glm::slerp(a.turn[i], b.turn[i], w);
  out.root_shift = glm::mix(a.root_shift, b.root_shift, w);
  return out;
}

Clip::Clip(std::string name, float length, float loop_from, std::initializer_list<Track> tracks,
           std::initializer_list<Shift> root_shift)
    : Clip(std::move(name), length, loop_from, std::vector<Track>(tracks)) {
  shift_.assign(root_shift.begin(), root_shift.end());
}

Clip::Clip(std::string name, float length, float loop_from, const std::vector<Track>& tracks)
    : name_(std::move(name)), length_(std::max(length, 1e-3f)), loop_from_(loop_from) {
  for (const Track& t : tracks) {
    // Between reads the first key unconditionally and Sample indexes the pose by bone, so neither
    // an empty track nor an out-of-range bone may get through.
    if (t.keys.empty() || t.bone < 0 || t.bone >= static_cast<int>(kMaxBones)) continue;
    Compiled c{t.bone, {}, {}};
    for (const Key& k : t.keys) {
      c.times.push_back(k.time);
      c.turns.push_back(EulerToQuat(k.degrees));
    }
    tracks_.push_back(std::move(c));
  }
  // Keeps the loop's span above zero, which ClipTime needs as its fmod divisor.
  if (loop_from_ >= length_) loop_from_ = 0;
}

float Clip::ClipTime(double elapsed) const {
  if (elapsed <= length_) return static_cast<float>(std::max(elapsed, 0.0));
  if (!loops()) return length_;
  // With length 3.6 and loop_from 0.6, 5.1 s elapsed is 1.5 s past the end, giving clip time 2.1.
  const double span = length_ - loop_from_;
  return static_cast<float>(loop_from_ + std::fmod(elapsed - length_, span));
}

void Clip::Sample(float t, Pose& out) const {
  for (const Compiled& c : tracks_) {
    out.turn[static_cast<size_t>(c.bone)] =
        Between(c.times, c.turns.data(), t,
                [](const Quat& a, const Quat& b, float u) { return glm::slerp(a, b, u); });
  }
  if (shift_.empty()) return;
  // Few keys: a linear scan of a small array is cheaper than keeping a times array for it.
  if (t <= shift_.front().time) {
    out.root_shift = shift_.front().offset;
    return;
  }
  for (size_t i = 1; i < shift_.size(); ++i) {
    if (t <= shift_[i].time) {
      const float span = shift_[i].time - shift_[i - 1].time;
      const float u = span > 0 ? (t - shift_[i - 1].time) / span : 1.0f;
      out.root_shift = glm::mix(shift_[i - 1].offset, shift_[i].offset, Ease(u));
      return;
    }
  }
  out.root_shift = shift_.back().offset;
}

}  // namespace zv

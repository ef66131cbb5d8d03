// Keyframed clips: a clip is a set of tracks, each turning one bone of a figure through a few
// key rotations over time (plus, optionally, a shift of the root bone, for a figure that
// drops to the ground). Sampling eases between neighbouring keys, so a track through a few
// extremes moves like a swing rather than a saw. Clips are built once from small tables and
// shared by every figure that plays them; sampling allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace zv {

// The most bones a figure may have; a pose is a fixed array of this size.
inline constexpr size_t kMaxBones = 16;

// A figure's bones away from their rest: each bone's rotation applied after its rest rotation,
// and the root bone's shift from its rest position (in its parent's space).
struct Pose {
  std::array<Quat, kMaxBones> turn;
  Vec3 root_shift{0, 0, 0};
  Pose() { turn.fill(Quat(1, 0, 0, 0)); }
};

// Blends `a` toward `b` by `w` (0 gives a, 1 gives b), bone by bone.
Pose Blend(const Pose& a, const Pose& b, float w);

class Clip {
 public:
  // A key rotation in Euler degrees (the engine's order: z, then x, then y).
  struct Key {
    float time;
    Vec3 degrees;
  };
  struct Track {
    int bone;
    std::vector<Key> keys;  // by rising time
  };
  struct Shift {
    float time;
    Vec3 offset;
  };

  // `loop_from` >= 0 makes the clip loop back to that time from its end (0 loops it whole;
  // a later time holds a pose after an opening move); below 0 it plays once.
  Clip(std::string name, float length, float loop_from, std::initializer_list<Track> tracks,
       std::initializer_list<Shift> root_shift = {});
  // The same from tracks made by code (a swing's keys computed from its rate).
  Clip(std::string name, float length, float loop_from, const std::vector<Track>& tracks);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loops() const { return loop_from_ >= 0; }
  // Clip time of `elapsed` seconds of playing: wrapped into the loop, or held at the end.
  float ClipTime(double elapsed) const;
  float loop_from() const { return loop_from_; }
  // Writes the clip's pose at clip time `t` over `out`: only the bones it has tracks for (and
  // the root's shift if it has shift keys), so a gesture of the arms leaves the legs to what
  // was sampled under it.
  void Sample(float t, Pose& out) const;

 private:
  struct Compiled {
    int bone;
    std::vector<float> times;
    std::vector<Quat> turns;
  };
  std::string name_;
  float length_;
  float loop_from_;
  std::vector<Compiled> tracks_;
  std::vector<Shift> shift_;
};

}  // namespace zv

// Animator: named boolean flags and numbers, and the motions they drive. A pickup bobs and
// spins its visual; a simple figure shows a pose (a name the renderer reads) and swings its
// limbs while a flag is set; a keyframed figure plays clips through its states (see
// ClipStates), driven by the same flags. Motions are relative to the rest pose a target had
// when it was bound, run on the animator's own clock (which stands still while the animator
// is disabled) and are applied after the frame's logic. A disabled animator costs one check
// per frame; flag and pose lookups allocate nothing once a name has been seen, and a caller
// that sets a parameter every frame keeps its id from ParamId and skips the name lookup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/clip_states.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv {

class Animator : public Component {
 public:
  static constexpr const char* kTypeName = "Animator";

  // A flag read before it was ever set reads false, a number 0.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // The id of a parameter (made on first use), valid for the animator's life.
  int ParamId(std::string_view name);
  void SetBool(int id, bool value);
  void SetFloat(int id, float value);

  // The keyframed states; bind bones and add states once, when the figure is built.
  ClipStates& states() { return states_; }
  const ClipStates& states() const { return states_; }

  // Moves `target` up and down by `amplitude` metres around its rest height, one cycle per
  // `period` seconds.
  void AddBob(ObjectRef target, float amplitude, float period);
  // Turns `target` about its own up axis at `degrees_per_second`.
  void AddSpin(ObjectRef target, float degrees_per_second);

  // The pose shown while `flag` is set; the first pose added whose flag is set wins, and
  // `default_pose` is shown when none is.
  void AddPose(std::string pose, std::string flag);
  std::string default_pose = "idle";
  const std::string& pose() const;

  // Swings `limb` about its local `axis` by up to `amplitude_degrees`, `frequency` cycles
  // per second, shifted by `phase` (0..1 of a cycle), while `flag` is set (always when
  // `flag` is empty). A limb whose flag is clear returns to its rest rotation.
  // With `play_seconds` > 0 the swing is a clip played once: it starts when the flag is
  // raised and runs for that long whether or not the flag stays up (a trigger pulse is
  // enough, even one shorter than a frame), easing in and out of the rest rotation.
  // `offset_degrees` turns the swing's centre away from rest (an arm raised while it waves), eased
  // in and out the same way.
  struct LimbSwing {
    ObjectRef limb;
    std::string flag;
    Vec3 axis{1, 0, 0};
    float amplitude_degrees = 30;
    float frequency = 1;
    float phase = 0;
    float play_seconds = 0;
    float offset_degrees = 0;
  };
  void AddLimbSwing(LimbSwing swing);

  // Every flag down and every number 0, the keyframed states back in locomotion with the
  // bones at rest: as the figure was built (one brought back after it was put away).
  void ResetStates();

  // Seconds the animator has run while enabled.
  double clock() const { return clock_; }

  void Awake() override;
  void LateUpdate() override;
  // Applies the motions at the current clock (also what LateUpdate does after advancing).
  void Apply();

 private:
  struct Bob {
    ObjectRef target;
    Vec3 rest;
    float amplitude;
    float period;
  };
  struct Spin {
    ObjectRef target;
    Quat rest;
    float degrees_per_second;
  };
  struct Pose {
    std::string pose;
    std::string flag;
  };
  struct Limb {
    LimbSwing swing;
    Quat rest;
    double clip_start = -1;  // clock when the clip began; < 0 while not playing
    uint32_t raises_seen = 0;
  };
  // How far into its swing a limb is now (0 at rest, 1 at full amplitude); starts and ends
  // clips, so it is called once per swing per Apply.
  float SwingWeight(Limb& limb);
  size_t FirstLimbEntry(const GameObject* limb) const;

  const AnimParam* Find(std::string_view name) const;

  std::vector<AnimParam> flags_;
  ClipStates states_;
  std::vector<Bob> bobs_;
  std::vector<Spin> spins_;
  std::vector<Pose> poses_;
  std::vector<Limb> limbs_;
  double clock_ = 0;
};

}  // namespace zv

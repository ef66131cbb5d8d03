// The states of a keyframed figure and the transitions between them. At rest the figure is
// in locomotion: an idle clip, a walk clip and optionally a run clip blended by a speed
// parameter, the stride's cadence following the speed. Actions are clips started by raising a flag:
// one plays whole however briefly its flag was up, one holds while its flag stays up, one loops
// until the next action (or the walk) takes over. Every change of state cross-fades from the pose
// the figure had to the new one. Posing costs a few clip samples per figure and allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/clip.h"
#include "platform/engine/object_ref.h"

namespace zv {

// A named parameter of an animator: a flag (counting its raises, so a pulse shorter than a
// frame is still seen) and a number.
struct AnimParam {
  std::string name;
  bool value = false;
  uint32_t raises = 0;
  float number = 0;
};

class ClipStates {
 public:
  enum class Play {
    kOnce,       // plays whole once started, whatever its flag does
    kWhileFlag,  // plays (its loop holding) while its flag is up
    kUntilNext,  // loops until another action starts or the figure walks
  };

  // The figure's bones: `bone` numbers the tracks of the clips; rest is the pose at binding.
  void BindBone(int bone, GameObject* object);
  // Idle at speed 0 blends into the walk, whole from `walk_speed`; strides per second are
  // the speed times `cycles_per_speed`.
  void SetLocomotion(const Clip* idle, const Clip* walk, int speed_param, float walk_speed,
                     float cycles_per_speed);
  // From `run_from` the walk blends into `run`, whole at `run_speed`, its cadence moving to
  // the speed times `run_cycles_per_speed` (a run's stride is longer). Its strides start on
  // the same foot as the walk's.
  void SetRun(const Clip* run, float run_from, float run_speed, float run_cycles_per_speed);
  void AddAction(const Clip* clip, int flag, Play play, float fade_seconds);

  // Advances the states by `dt` seconds under `params` and poses the bones.
  void Update(double dt, const std::vector<AnimParam>& params);
  // Back in locomotion, standing, nothing fading, with every bone at its rest pose (its
  // position too: a ragdoll moves them all) and the raises in `params` taken as seen. For a
  // figure brought back after it was put away.
  void Reset(const std::vector<AnimParam>& params);

  // The action playing, or none in locomotion.
  const Clip* playing() const;
  // Seconds since the playing action started.
  double action_time() const { return action_time_; }
  // The weight of the walk in locomotion (0 idle, 1 walking).
  float walk_weight() const { return walk_weight_; }
  // The weight of the run over the walk (0 walking, 1 running).
  float run_weight() const { return run_weight_; }
  const Pose& pose() const { return out_; }

 private:
  struct Action {
    const Clip* clip;
    int flag;
    Play play;
    float fade;
    uint32_t raises_seen;
  };
  struct Bone {
    ObjectRef object;
    Quat rest{1, 0, 0, 0};
    Vec3 rest_position{0, 0, 0};
    bool bound = false;
  };
  void StartAction(int index, const std::vector<AnimParam>& params, bool resume);
  void BackToLocomotion(const std::vector<AnimParam>& params, float fade);
  bool ActionEnds(const Action& a, const std::vector<AnimParam>& params) const;
  float Speed(const std::vector<AnimParam>& params) const;
  void FadeFromHere(float seconds);
  void ApplyToBones() const;

  std::array<Bone, kMaxBones> bones_;
  std::vector<Action> actions_;
  const Clip* idle_ = nullptr;
  const Clip* walk_ = nullptr;
  int speed_param_ = -1;
  float walk_speed_ = 1;
  float cycles_per_speed_ = 1;
  const Clip* run_ = nullptr;
  float run_from_ = 0;
  float run_speed_ = 1;
  float run_cycles_per_speed_ = 1;

  int current_ = -1;  // index into actions_, -1 in locomotion
  double action_time_ = 0;
  double idle_time_ = 0;
  double walk_phase_ = 0;  // 0..1 of a stride cycle
  float walk_weight_ = 0;
  float run_weight_ = 0;
  Pose from_;  // the pose at the last change of state
  float fade_length_ = 0;
  double fade_time_ = 0;
  Pose out_;
};

}  // namespace zv

/*
 * Chooses which clips a figure plays and writes the blended result to its bones. Update first
 * settles the state from the flags and their raise counts, then moves the walk and run weights and
 * the stride phase by the speed, layers the clips into one pose, fades it in from from_ and
 * applies it. out_ holds the last pose shown, which is where the next change of state fades from.
 * Clips are held by bare pointer, so they must outlive this object.
 */
#include "platform/anim/clip_states.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace zv {

namespace {

// Seconds for the walk's weight to follow a change of speed, so a figure that stops does
// not snap from mid-stride to standing.
constexpr float kWalkBlendSeconds = 0.2f;

bool Valid(int index, const std::vector<AnimParam>& params) {
  return index >= 0 && static_cast<size_t>(index) < params.size();
}

}  // namespace

// Rest is whatever local transform the object has at this call, so bind before anything has moved
// the bone; binding the same number again replaces both object and rest.
void ClipStates::BindBone(int bone, GameObject* object) {
  if (bone < 0 || bone >= static_cast<int>(kMaxBones) || !object) return;
  Bone& b = bones_[static_cast<size_t>(bone)];
  b.object = object;
  b.rest = object->transform().local_rotation();
  b.rest_position = object->transform().local_position();
  b.bound = true;
}

void ClipStates::SetLocomotion(const Clip* idle, const Clip* walk, int speed_param,
                               float walk_speed, float cycles_per_speed) {
  idle_ = idle;
  walk_ = walk;
  speed_param_ = speed_param;
  // Kept above zero because Update divides the speed by it.
  walk_speed_ = std::max(walk_speed, 1e-3f);
  cycles_per_speed_ = cycles_per_speed;
}

void ClipStates::SetRun(const Clip* run, float run_from, float run_speed,
                        float run_cycles_per_speed) {
  run_ = run;
  run_from_ = run_from;
  // Kept above run_from, since Update divides by the difference between the two.
  run_speed_ = std::max(run_speed, run_from + 1e-3f);
  run_cycles_per_speed_ = run_cycles_per_speed;
}

// The order of adding matters: Update favours the last action raised, BackToLocomotion the first
// one still held. The seen count starts at 0, so a flag raised before this call starts the action
// at the next Update.
void ClipStates::AddAction(const Clip* clip, int flag, Play play, float fade_seconds) {
  if (!clip) return;
  actions_.push_back({clip, flag, play, fade_seconds, 0});
}

const Clip* ClipStates::playing() const {
  return current_ >= 0 ? actions_[static_cast<size_t>(current_)].clip : nullptr;
}

float ClipStates::Speed(const std::vector<AnimParam>& params) const {
  return Valid(speed_param_, params) ? params[static_cast<size_t>(speed_param_)].number : 0;
}

// Starts from the pose last shown, even one halfway through another fade, so an interrupted fade
// does not jump.
void ClipStates::FadeFromHere(float seconds) {
  from_ = out_;
  fade_length_ = seconds;
  fade_time_ = 0;
}

void ClipStates::StartAction(int index, const std::vector<AnimParam>& params, bool resume) {
  (void)params;
  const Action& a = actions_[static_cast<size_t>(index)];
  FadeFromHere(a.fade);
  current_ = index;
  // A held action taken up again after another one goes straight to its held part.
  action_time_ = resume && a.clip->loops() ? a.clip->loop_from() : 0;
}

// The given fade applies only when the figure really returns to locomotion; a held action that
// takes over uses its own.
void ClipStates::BackToLocomotion(const std::vector<AnimParam>& params, float fade) {
  // A held action whose flag is still up takes over again (a phone looked at before and
  // after a pick-up).
  for (size_t i = 0; i < actions_.size(); ++i) {
    const Action& a = actions_[i];
    if (static_cast<int>(i) == current_ || a.play != Play::kWhileFlag) continue;
    if (Valid(a.flag, params) && params[static_cast<size_t>(a.flag)].value) {
      StartAction(static_cast<int>(i), params, true);
      return;
    }
  }
  FadeFromHere(fade);
  current_ = -1;
  action_time_ = 0;
}

bool ClipStates::ActionEnds(const Action& a, const std::vector<AnimParam>& params) const {
  switch (a.play) {
    case Play::kOnce:
      return action_time_ >= a.clip->length();
    case Play::kWhileFlag:
      return !Valid(a.flag, params) || !params[static_cast<size_t>(a.flag)].value;
    case Play::kUntilNext:
      // Half the walking speed ends it: with walk_speed 1.4, the action gives way at 0.7.
      return Speed(params) >= walk_speed_ * 0.5f;
  }
  return true;
}

void ClipStates::Update(double dt, const std::vector<AnimParam>& params) {
  // With nothing to play the bones are left untouched, so an animator's simple limb swings keep
  // their effect.
  if (!idle_ && !walk_ && actions_.empty()) return;
  // A raise since the last update starts its action; of several, the last listed wins.
  int started = -1;
  for (size_t i = 0; i < actions_.size(); ++i) {
    Action& a = actions_[i];
    if (!Valid(a.flag, params)) continue;
    const uint32_t raises = params[static_cast<size_t>(a.flag)].raises;
    if (raises != a.raises_seen) {
      // Marked as seen for every raised action, including those that lose to a later one, so a
      // losing raise is dropped and not played afterwards.
      a.raises_seen = raises;
      started = static_cast<int>(i);
    }
  }
  if (started >= 0) {
    StartAction(started, params, false);
  } else if (current_ >= 0) {
    action_time_ += dt;
    const Action& a = actions_[static_cast<size_t>(current_)];
    if (ActionEnds(a, params)) BackToLocomotion(params, a.fade);
  }

  const float speed = Speed(params);
  // The largest change of weight in this update: with dt 0.05 it is 0.25, so going from standing
  // to a full walk takes about four updates.
  const float blend_step = static_cast<float>(dt) / kWalkBlendSeconds;
  walk_weight_ = MoveTowards(walk_weight_, std::clamp(speed / walk_speed_, 0.0f, 1.0f), blend_step);
  if (run_) {
    // With run_from 2 and run_speed 4, a speed of 3 aims at an even mix of walk and run.
    const float running = std::clamp((speed - run_from_) / (run_speed_ - run_from_), 0.0f, 1.0f);
    run_weight_ = MoveTowards(run_weight_, running, blend_step);
  }
  const float cadence = Lerp(cycles_per_speed_, run_cycles_per_speed_, run_weight_);
  // The phase is accumulated, not computed from total time, so a change of speed alters the
  // stride's rate without making the legs jump. Speed 1.5 at 0.6 cycles per speed gives 0.9
  // strides a second.
  walk_phase_ += dt * speed * cadence;
  walk_phase_ -= std::floor(walk_phase_);
  idle_time_ += dt;

  Pose now;
  if (idle_) idle_->Sample(idle_->ClipTime(idle_time_), now);
  if (walk_ && walk_weight_ > 0) {
    // Starts as a copy because Sample writes only the bones a clip has tracks for; the others keep
    // the idle pose.
    Pose walking = now;
    walk_->Sample(static_cast<float>(walk_phase_) * walk_->length(), walking);
    if (run_ && run_weight_ > 0) {
      Pose running = walking;
      // Sampled at the walk's phase scaled to the run's own length, which keeps the feet in step
      // while the two blend.
      run_->Sample(static_cast<float>(walk_phase_) * run_->length(), running);
      walking = Blend(walking, running, run_weight_);
    }
    now = Blend(now, walking, walk_weight_);
  }
  // Laid over locomotion, so a gesture with only arm tracks leaves the legs walking.
  if (const Clip* clip = playing()) clip->Sample(clip->ClipTime(action_time_), now);
  if (fade_time_ < fade_length_) {
    // The weight is taken before the time advances, so the update that changes state still shows
    // the old pose. A 0.2 s fade at dt 0.05 goes through about 0, 0.25, 0.5 and 0.75. A fade
    // length of 0 skips this block and its division.
    now = Blend(from_, now, static_cast<float>(fade_time_ / fade_length_));
    fade_time_ += dt;
  }
  out_ = now;
  ApplyToBones();
}

void ClipStates::Reset(const std::vector<AnimParam>& params) {
  for (Action& a : actions_) {
    // Takes the current counts as seen; otherwise a raise made before the reset would start its
    // action at the next Update.
    a.raises_seen = Valid(a.flag, params) ? params[static_cast<size_t>(a.flag)].raises : 0;
  }
  current_ = -1;
  action_time_ = 0;
  idle_time_ = 0;
  walk_phase_ = 0;
  walk_weight_ = 0;
  run_weight_ = 0;
  out_ = Pose();
  from_ = out_;
  fade_length_ = 0;
  fade_time_ = 0;
  for (const Bone& b : bones_) {
    GameObject* o = b.bound ? b.object.get() : nullptr;
    if (!o) continue;
    o->transform().set_local_rotation(b.rest);
    // Positions are restored for every bound bone because ApplyToBones only ever writes that of
    // bone 0.
    o->transform().set_local_position(b.rest_position);
  }
}

void ClipStates::ApplyToBones() const {
  for (size_t i = 0; i < kMaxBones; ++i) {
    const Bone& b = bones_[i];
    if (!b.bound) continue;
    GameObject* o = b.object.get();
    if (!o) continue;
    // The turn is applied in the bone's rest frame; a bone no clip has turned holds the identity
    // and so sits at rest.
    o->transform().set_local_rotation(b.rest * out_.turn[i]);
    if (i == 0) o->transform().set_local_position(b.rest_position + out_.root_shift);
  }
}

}  // namespace zv

// The low-poly figure's skeleton and its clips. A figure is hips (the root bone, which the
// fall lowers to the ground), a body with a head, two arms bent at the elbow, two legs bent
// at the knee, and the right hand's grip, the bone a held phone or bottle hangs from. Every
// bone rests with no turn of its own (limbs hang straight down, the grip excepted), so each
// clip's keys read as plain turns: x swings a limb forward (negative) or back, z out to the
// side (positive on the right), y twists it; an elbow bends at negative x, a knee at
// positive x; the head and the body nod forward at positive x.
#pragma once

#include <array>

#include "platform/anim/clip.h"

namespace zv::figure {

enum Bone : int {
  kHips,
  kBody,
  kHead,
  kArmLeft,
  kForearmLeft,
  kArmRight,
  kForearmRight,
  kGrip,
  kLegLeft,
  kShinLeft,
  kLegRight,
  kShinRight,
  kBoneCount,
};

// The scene object names of the bones, by Bone.
inline constexpr std::array<const char*, kBoneCount> kBoneNames{
    "ragdoll_hips",  "figure_body",   "head",     "arm_left",  "forearm_left", "arm_right",
    "forearm_right", "my_right_hand", "leg_left", "shin_left", "leg_right",    "shin_right",
};

// Where the bones join, relative to their parent bone, for a figure of height and width 1
// (the hips scale the figure to its build). The grip sits in the forearm where a phone held
// by its usual offset lies on the palm.
inline constexpr Vec3 kHipsHeight{0, 0.9f, 0};  // from the figure's feet
inline constexpr Vec3 kBodyAt{0, 0.2f, 0};
inline constexpr Vec3 kHeadAt{0, 0.55f, 0};
inline constexpr Vec3 kShoulderAt{0.25f, 0.35f, 0};  // right; the left is mirrored
inline constexpr Vec3 kElbowAt{0.07f, -0.29f, 0};    // right
inline constexpr Vec3 kHipJointAt{0.1f, 0, 0};       // right
inline constexpr Vec3 kKneeAt{0, -0.43f, 0};
inline constexpr Vec3 kGripAt{0.024f, -0.124f, -0.002f};
// The grip's rest turn: a phone at its usual offset lies on the palm, screen up the forearm.
inline constexpr Vec3 kGripRest{-4.77f, -107.61f, 87.32f};

struct Clips {
  Clip idle, walk, run;
  Clip hello, talk_no, angry1, angry2;
  Clip drink, phone_look, pick_up, fall;
  std::array<Clip, 8> talk;
  Clip talk_stop;
  // A clerk's, for figures whose arms are single pieces (the rating terminal's, the house
  // agent and the sellers): beckoning with the right arm, a sigh, a cheer with both arms up,
  // and explaining with both hands (loops).
  Clip beckon, sigh, cheer, explain;
};

// Built once; shared by every figure.
const Clips& TheClips();

// The menu stage's dancers, figures of single-piece limbs whose hips bone is the whole
// figure (it turns them): standing with a slow breath and a glance about (loops), and three
// dances of kDanceLength seconds, each played once. A lively dancer moves a little quicker.
inline constexpr float kDanceLength = 4.0f;
struct Dances {
  Clip stand;
  std::array<Clip, 3> dance;
};
const Dances& TheDances(bool lively);

}  // namespace zv::figure

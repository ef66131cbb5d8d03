// The pedestrian's ragdoll: a body and a collider on each limb of the figure under its hips
// (hips, body, head, upper and lower arms and legs), the limbs held together by cone-twist
// joints (waist, neck, shoulders, hips) and hinges (elbows, knees). Built in its living state:
// every body kinematic, so it follows the animated limb, and every collider off, so it touches
// nothing; AICharacterControl::DisableRagdoll(true) lets it fall. Limbs are found by their bone
// names; a figure without lower arms or legs gets whole-limb bodies instead.
#pragma once

#include <array>

#include "platform/anim/figure_clips.h"

namespace zv {
class GameObject;
}

namespace zv::game {

// The bones that carry a body: all of the figure's but the grip in the right hand.
inline constexpr std::array<figure::Bone, 11> kRagdollBones{
    figure::kHips,        figure::kBody,     figure::kHead,         figure::kArmLeft,
    figure::kForearmLeft, figure::kArmRight, figure::kForearmRight, figure::kLegLeft,
    figure::kShinLeft,    figure::kLegRight, figure::kShinRight,
};

// Adds the bodies, colliders and joints under `hips` (the ragdoll's root) for a figure of
// `mass` kilograms in all. Returns how many limb bodies it made.
int BuildRagdoll(GameObject& hips, float mass);

}  // namespace zv::game

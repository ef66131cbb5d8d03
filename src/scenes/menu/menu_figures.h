// The two characters of the menu stage, in the boxy style of the city's people: the city's
// man and a woman to match. Each has its own limbs and an Animator with three keyframed
// dances, each played once when "dance_1", "dance_2" or "dance_3" is raised.
#pragma once

#include <string>

#include "platform/anim/figure_clips.h"
#include "platform/engine/scene.h"

namespace zv {
class Animator;
}

namespace zv::menu {

inline constexpr float kDanceSeconds = figure::kDanceLength;

enum class Figure { kMan, kWoman };

// Builds the figure under a new object `name` standing at `at` facing `yaw`; returns its
// animator (on the figure's root object).
Animator* BuildFigure(Scene& scene, const std::string& name, Figure figure, Vec3 at, float yaw);

}  // namespace zv::menu

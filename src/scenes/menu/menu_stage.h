// The menu's stage: an evening street corner with the player's car on a turning platform,
// a row of houses and lamps behind it, the camera with its five viewpoints, and the sun.
#pragma once

#include "platform/engine/scene.h"

namespace zv::menu {

struct StageObjects {
  GameObject* camera = nullptr;  // "Main Camera"
  GameObject* camera_default_point0 = nullptr;
  GameObject* camera_default_point1 = nullptr;
  GameObject* camera_choosemenu_point = nullptr;
  GameObject* camera_man_point = nullptr;
  GameObject* camera_woman_point = nullptr;
};

// Where the characters stand on the stage, and which way they face.
inline constexpr Vec3 kManSpot{-1.2f, 0, 0};
inline constexpr Vec3 kWomanSpot{1.2f, 0, 0};
inline constexpr float kCharactersYaw = 180;  // facing the camera

StageObjects BuildStage(Scene& scene);

}  // namespace zv::menu

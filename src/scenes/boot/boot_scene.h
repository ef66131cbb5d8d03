// The boot logo, scene number 0: the ZORVANE wordmark animates over a dark screen with a
// loading label, then loads the main menu.
#pragma once

namespace zv {
class Scene;
}

namespace zv::boot {

inline constexpr int kMenuSceneNumber = 1;  // the scene the logo loads

void BuildBootScene(Scene& scene);

}  // namespace zv::boot

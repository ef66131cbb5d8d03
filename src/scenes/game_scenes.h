// The game's scenes by number, as the boot, the menu and the city load each other.
#pragma once

namespace zv {
class Engine;
}

namespace zv::scenes {

inline constexpr int kBootScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kCityScene = 2;
// The scene a run starts in: the boot logo, which loads the menu, which loads the city.
inline constexpr int kFirstScene = kBootScene;

void RegisterGameScenes(Engine& engine);

}  // namespace zv::scenes

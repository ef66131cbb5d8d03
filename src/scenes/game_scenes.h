// The game's scenes by number, as the boot, the menu and the city load each other.
#pragma once

namespace zv {
class Engine;
}

namespace zv::scenes {

inline constexpr int kBootScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kCityScene = 2;
// The scene a run starts in. Boot and menu are not built yet; the game opens in the city.
inline constexpr int kFirstScene = kCityScene;

void RegisterGameScenes(Engine& engine);

}  // namespace zv::scenes

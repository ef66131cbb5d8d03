/*
 * Ties the three scene numbers to the functions that build them.
 */
#include "scenes/game_scenes.h"

#include "platform/engine/engine.h"
#include "scenes/boot/boot_scene.h"
#include "scenes/city/city_scene.h"
#include "scenes/menu/menu_scene.h"

namespace zv::scenes {

// The boot scene has its own constant for the menu's number; a mismatch stops the build.
static_assert(boot::kMenuSceneNumber == kMenuScene);

void RegisterGameScenes(Engine& engine) {
  engine.RegisterScene(kBootScene, boot::BuildBootScene);
  engine.RegisterScene(kMenuScene, menu::BuildMenuScene);
  engine.RegisterScene(kCityScene, city::BuildCityScene);
}

}  // namespace zv::scenes

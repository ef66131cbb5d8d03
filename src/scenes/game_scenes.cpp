#include "scenes/game_scenes.h"

#include "platform/engine/engine.h"
#include "scenes/city/city_scene.h"

namespace zv::scenes {

void RegisterGameScenes(Engine& engine) { engine.RegisterScene(kCityScene, city::BuildCityScene); }

}  // namespace zv::scenes

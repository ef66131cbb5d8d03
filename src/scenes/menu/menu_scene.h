// The main menu, scene number 1: the stage with the car and the two characters, and
// Start_game with its interface.
#pragma once

namespace zv {
class Scene;
}

namespace zv::menu {

void BuildMenuScene(Scene& scene);

}  // namespace zv::menu

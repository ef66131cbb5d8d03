// The main menu's interface: the title, the right-hand button panel and tip panel, the
// character choice and the name entry, every element bound to Start_game.
#pragma once

#include "platform/engine/scene.h"

namespace zv::game {
class Start_game;
class UI_ratio_size_startmenu;
}  // namespace zv::game

namespace zv::menu {

inline constexpr int kNameCharacterLimit = 16;

void BuildMenuInterface(Scene& scene, game::Start_game& menu,
                        game::UI_ratio_size_startmenu& fitting);

}  // namespace zv::menu

/*
 * Assembles the main menu around one Start_game component. The stage comes first, because its
 * camera and viewpoints go straight into that component's fields; the two figures and both lists
 * of tips follow. BuildMenuInterface runs after the menu and fitting components exist, since it
 * fills in their remaining fields as it creates the widgets.
 */
#include "scenes/menu/menu_scene.h"

#include "flow/start_game.h"
#include "flow/ui_ratio_size.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "scenes/common/ui_build.h"
#include "scenes/menu/menu_figures.h"
#include "scenes/menu/menu_stage.h"
#include "scenes/menu/menu_tips.h"
#include "scenes/menu/menu_ui.h"

namespace zv::menu {

void BuildMenuScene(Scene& scene) {
  const StageObjects stage = BuildStage(scene);
  GameObject* controller = scene.CreateObject("Start_game");
  controller->AddComponent<AudioSource>();
  auto* menu = controller->AddComponent<game::Start_game>();
  auto* fitting = controller->AddComponent<game::UI_ratio_size_startmenu>();
  menu->Main_camera = stage.camera;
  menu->camera_default_point0 = stage.camera_default_point0;
  menu->camera_default_point1 = stage.camera_default_point1;
  menu->camera_choosemenu_point = stage.camera_choosemenu_point;
  menu->camera_man_point = stage.camera_man_point;
  menu->camera_woman_point = stage.camera_woman_point;

  Animator* man = BuildFigure(scene, "MainCharacter_man", Figure::kMan, kManSpot, kCharactersYaw);
  Animator* woman =
      BuildFigure(scene, "MainCharacter_woman", Figure::kWoman, kWomanSpot, kCharactersYaw);
  menu->MainCharacter_man = man->gameObject();
  menu->MainCharacter_woman = woman->gameObject();
  menu->Animator_man = man;
  menu->Animator_woman = woman;
  // Both figures start hidden. Their objects and animators are already stored in the menu, so they
  // can be shown later without a search by name.
  man->gameObject()->SetActive(false);
  woman->gameObject()->SetActive(false);

  menu->ru_advices = RussianTips();
  menu->en_advices = EnglishTips();
  BuildMenuInterface(scene, *menu, *fitting);
  // Opacity 1 means the menu opens from full black.
  scenes::BuildSceneFadeIn(scene, 1.0f);
}

}  // namespace zv::menu

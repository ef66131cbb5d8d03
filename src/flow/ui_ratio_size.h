// Screen fitting, decided once on the first frame from the screen's aspect ratio.
// UI_ratio_size scales the city's garage panels and moves the prompt panel for normal, long
// and pad screens; UI_ratio_size_startmenu scales the main menu's two right-hand panels.
// On the boundaries between types nothing changes and the scene's own layout stays.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace zv::game {

class UI_ratio_size : public Component {
 public:
  static constexpr const char* kTypeName = "UI_ratio_size";
  const FieldTable* readable_fields() const override;

  // Bound in the scene: the garage panels.
  ObjectRef Panel_upgrade_elements;
  ObjectRef Panel_left_feature;
  ObjectRef Panel_buttons_group;
  ObjectRef Panel_DOWN_mainpanel_garage;
  ObjectRef int_shop_panel;
  ObjectRef int_setting_panel;
  ObjectRef UIgamePromt;  // found by name on the first frame

  float display_ratio = 0;
  float screen_height = 0;
  float screen_width = 0;
  int ratio_type = 0;  // 0 undecided, 1 normal, 2 long, 3 pad

  void Start() override;
};

class UI_ratio_size_startmenu : public Component {
 public:
  static constexpr const char* kTypeName = "UI_ratio_size_startmenu";
  const FieldTable* readable_fields() const override;

  ObjectRef right_panel_main;
  ObjectRef right_panel_advice;

  float display_ratio = 0;
  float screen_height = 0;
  float screen_width = 0;
  int ratio_type = 0;  // 0 undecided, 1 wide, 2 normal, 3 narrow

  void Start() override;
};

}  // namespace zv::game

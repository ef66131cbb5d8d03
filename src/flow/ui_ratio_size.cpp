/*
 * Fits the interface to the screen by sorting width over height into bands and overwriting panel
 * scales with the values for the matching band. Each Start reads the device's size, keeps the
 * ratio and type in its own fields, then passes its panels through SetScale. The city version
 * takes its values from a table and also places a prompt panel; the start menu version uses one
 * scale for both of its panels.
 */
#include "flow/ui_ratio_size.h"

#include "platform/engine/engine.h"
#include "platform/engine/readable_fields.h"

namespace zv::game {

namespace {

// An unbound or vanished panel is skipped, so a scene may lack some of them.
void SetScale(const ObjectRef& ref, Vec3 scale) {
  if (GameObject* o = ref.get()) o->transform().set_local_scale(scale);
}

// The rows below are filled by position, so reordering these members would silently give panels
// each other's scales.
struct RatioColumn {
  Vec3 upgrade_elements, left_feature, buttons_group, down_mainpanel, shop, setting;
  Vec3 prompt_position;
  const char* log_line;
};

// Indexed by ratio_type - 1: normal, long, pad.
constexpr RatioColumn kCityColumns[3] = {
    {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, "Normal_display"},
    {{0.75f, 0.75f, 1},
     {0.75f, 0.75f, 1},
     {0.8f, 0.75f, 1},
     {1, 0.8f, 1},
     {0.8f, 0.8f, 1},
     {0.8f, 0.8f, 1},
     {-65, -36, 0},
     "Long_display"},
    {{1.1f, 1.1f, 1},
     {1.1f, 1.1f, 1},
     {1.15f, 1.15f, 1},
     {1, 1, 1},
     {1.03f, 1.1f, 1},
     {1.1f, 1.1f, 1},
     {40, 15, 0},
     "Pad_display"},
};

}  // namespace

void UI_ratio_size::Start() {
  UIgamePromt = scene().Find("UI_game_prompt");
  screen_width = static_cast<float>(engine().device().screen_width);
  screen_height = static_cast<float>(engine().device().screen_height);
  // The added 0.01 lifts an exact 2:1 screen to 2.01, which counts as long; at exactly 2.0 it
  // would match no band. A 1920x1080 screen gives about 1.79, type 1.
  display_ratio = screen_width / screen_height + 0.01f;
  const float r = display_ratio;
  if (r > 1.7f && r < 2.0f) ratio_type = 1;
  if (r > 2.0f) ratio_type = 2;
  if (r < 1.7f) ratio_type = 3;
  if (ratio_type == 0) return;  // on a boundary: the scene's own layout stays
  const RatioColumn& c = kCityColumns[ratio_type - 1];
  SetScale(Panel_upgrade_elements, c.upgrade_elements);
  SetScale(Panel_left_feature, c.left_feature);
  SetScale(Panel_buttons_group, c.buttons_group);
  SetScale(Panel_DOWN_mainpanel_garage, c.down_mainpanel);
  SetScale(int_shop_panel, c.shop);
  SetScale(int_setting_panel, c.setting);
  // The position replaces the scene's own rather than shifting it, so a normal screen puts the
  // prompt at the local origin.
  if (GameObject* prompt = UIgamePromt.get())
    prompt->transform().set_local_position(c.prompt_position);
  log().Info(c.log_line);
}

// Bands and type numbers differ from the city's: a 16:9 screen, about 1.79, is type 2 here but
// type 1 there.
void UI_ratio_size_startmenu::Start() {
  screen_width = static_cast<float>(engine().device().screen_width);
  screen_height = static_cast<float>(engine().device().screen_height);
  display_ratio = screen_width / screen_height + 0.01f;
  const float r = display_ratio;
  float s = 0;
  if (r > 1.9f) {
    ratio_type = 1, s = 0.9f;
  } else if (r > 1.51f && r < 1.89f) {
    ratio_type = 2, s = 1;
  } else if (r < 1.5f) {
    ratio_type = 3, s = 1.1f;
  } else {
    return;  // between the bands the type held stays, so nothing changes
  }
  SetScale(right_panel_main, {s, s, 1});
  SetScale(right_panel_advice, {s, s, 1});
}

const FieldTable* UI_ratio_size::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(UI_ratio_size, display_ratio),
      ZV_FIELD(UI_ratio_size, screen_height),
      ZV_FIELD(UI_ratio_size, screen_width),
      ZV_FIELD(UI_ratio_size, ratio_type),
  };
  return &kFields;
}

const FieldTable* UI_ratio_size_startmenu::readable_fields() const {
  static const FieldTable kFields = {
      ZV_FIELD(UI_ratio_size_startmenu, display_ratio),
      ZV_FIELD(UI_ratio_size_startmenu, screen_height),
      ZV_FIELD(UI_ratio_size_startmenu, screen_width),
      ZV_FIELD(UI_ratio_size_startmenu, ratio_type),
  };
  return &kFields;
}

}  // namespace zv::game

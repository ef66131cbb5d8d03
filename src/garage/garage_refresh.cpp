// InsertAllText: the refresh of every garage text, in its fixed order: wallet, pack progress,
// engine level tables, settings highlight, graphics quality, language texts.
#include <algorithm>
#include <string>

#include "flow/shared_state.h"
#include "flow/stored_keys.h"
#include "fmt/format.h"
#include "garage/car_kit_link.h"
#include "garage/garage_controller.h"
#include "garage/upgrade_levels.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/graphics.h"
#include "platform/store/store.h"

namespace zv::game {

namespace {

// The darker grey marks the option in force, the lighter one the options that can still be picked.
constexpr Color kChosenGrey{0.45f, 0.45f, 0.45f, 1};
constexpr Color kOtherGrey{0.85f, 0.85f, 0.85f, 1};

void SetShown(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->SetActive(shown);
}

void SetText(const Ref<UiText>& ref, std::string value) {
  if (UiText* t = ref.get()) t->text = std::move(value);
}

void SetColor(const Ref<UiText>& ref, Color c) {
  if (UiText* t = ref.get()) t->color = c;
}

// Bar values run on a scale where 10 is full width: 7.5 gives a horizontal scale of 0.75. Values
// above 10 are not cut off.
void SetBar(const ObjectRef& line, float value) {
  if (GameObject* o = line.get()) o->transform().set_local_scale({value / 10.0f, 1, 1});
}

// Applies one upgrade's row: the car setting, the prices, the bar value, the max-level label,
// the price panel and the green marks. A level outside the table changes nothing.
struct UpgradeView {
  // These are references to the controller's own members, so a view is built for one ApplyRow call
  // and should not be kept.
  const ObjectRef& max_label;
  const ObjectRef& price_panel;
  const std::array<ObjectRef, Garage_controller::kMaxLevel>& marks;
};

// Prices and bar value go out through references to controller members. They are written only when
// the level has a row; on false they keep their old values and no object is shown or hidden.
bool ApplyRow(const std::array<UpgradeLevel, 7>& table, int32_t level, int32_t& cost_money,
              int32_t& cost_parts, float& bar, const UpgradeView& view) {
  const auto row = LevelRow(table, level);
  if (!row) return false;
  cost_money = row->next_cost_money;
  cost_parts = row->next_cost_goldparts;
  bar = row->bar_value;
  // At the top level there is nothing left to buy, so the label takes the place of the price
  // panel.
  const bool top = level == Garage_controller::kMaxLevel;
  SetShown(view.max_label, top);
  SetShown(view.price_panel, !top);
  // Marks count from 0 and levels from 1: level 3 lights marks 0, 1 and 2 and turns the others
  // off, so a lower level also clears marks lit earlier.
  for (int i = 0; i < Garage_controller::kMaxLevel; ++i) SetShown(view.marks[i], i + 1 <= level);
  return true;
}

}  // namespace

// ApplyLevelTables has to run before WriteLanguageTexts, which prints the levels in the upgrade
// names; the other way round, an out-of-range stored level would appear there unclamped.
void Garage_controller::InsertAllText() {
  WriteWallet();
  WritePackProgress();
  ApplyLevelTables();
  WriteSettingsHighlight();
  ApplyQuality();
  WriteLanguageTexts();
}

void Garage_controller::WriteWallet() {
  SetText(text_money, std::to_string(moneys));
  SetText(text_gold_parts, std::to_string(gold_parts));
}

void Garage_controller::WritePackProgress() {
  // The progress panel is for a collection under way. With a maximum of 10, a count of 0 shows
  // neither panel, 1 to 9 show progress, and 10 shows the complete panel.
  SetShown(secretpack_panel, secretpack > 0 && secretpack < secretpack_maxcount);
  SetShown(secretpack_panel_comlete, false);
  if (secretpack >= secretpack_maxcount) {
    SetShown(secretpack_panel, false);
    SetShown(secretpack_panel_comlete, true);
    // A full collection unlocks the nitro here too, not only at the moment of pickup. Repeating it
    // on later refreshes writes the same values again.
    NitroState::nitro_unlocked = true;
    store().SetInt(keys::nitro_unlocked, 1);
  }
  SetText(text_count_secretpack,
          std::to_string(secretpack) + "/" + std::to_string(secretpack_maxcount));
}

// A stored level outside 0..6 is clamped before its row is applied (in memory only: the
// store keeps it until the next purchase), so even the first refresh sets a real row.
void Garage_controller::ApplyLevelTables() {
  GameObject* car = main_car.get();
  power_engine_lvl = std::clamp(power_engine_lvl, 0, kMaxLevel);
  maxspeed_lvl = std::clamp(maxspeed_lvl, 0, kMaxLevel);
  // ApplyRow stands first in the condition so that prices, labels and marks are updated even when
  // there is no car; only the engine power needs one. The speed limit below follows the same
  // pattern.
  if (ApplyRow(kPowerLevels, power_engine_lvl, current_cost_money_upgrade_powerengine,
               current_cost_goldparts_upgrade_powerengine, feature_power_float,
               {textobj_button_upgrade_power_maxlvl, buttonpanel_cost_powerupgrade,
                green_powerengine_lvl}) &&
      car) {
    // The clamp above keeps this index within the table's seven rows.
    SetEnginePower(*car, kPowerLevels[static_cast<size_t>(power_engine_lvl)].car_value);
  }
  if (ApplyRow(kSpeedLevels, maxspeed_lvl, current_cost_money_upgrade_maxspeed,
               current_cost_goldparts_upgrade_maxspeed, feature_speed_float,
               {textobj_button_upgrade_speed_maxlvl, buttonpanel_cost_speedupgrade,
                green_maxspeed_lvl}) &&
      car) {
    SetForwardSpeedLimit(*car, kSpeedLevels[static_cast<size_t>(maxspeed_lvl)].car_value);
  }

  SetText(text_button_upgrade_power_money_cost,
          std::to_string(current_cost_money_upgrade_powerengine));
  SetText(text_button_upgrade_power_goldpart_cost,
          std::to_string(current_cost_goldparts_upgrade_powerengine));
  SetText(text_button_upgrade_speed_money_cost,
          std::to_string(current_cost_money_upgrade_maxspeed));
  SetText(text_button_upgrade_speed_goldpart_cost,
          std::to_string(current_cost_goldparts_upgrade_maxspeed));

  // Control has no level or price of its own: it is derived from the two clamped levels, so buying
  // either upgrade can move its bar.
  feature_control_float = ControlValue(power_engine_lvl, maxspeed_lvl);
  SetBar(feature_power_line, feature_power_float);
  SetBar(feature_speed_line, feature_speed_float);
  SetBar(feature_control_line, feature_control_float);
  // One decimal is kept even for whole values, so 7 is shown as 7.0.
  SetText(text_feature_power_float, fmt::format("{:.1f}", feature_power_float));
  SetText(text_feature_speed_float, fmt::format("{:.1f}", feature_speed_float));
  SetText(text_feature_control_float, fmt::format("{:.1f}", feature_control_float));
}

void Garage_controller::WriteSettingsHighlight() {
  // Here 2 is low and 1 is high. Any other value leaves both colours as they were, and the
  // language pair below behaves likewise.
  if (game_quality == 2) {
    SetColor(text_button_quality_low, kChosenGrey);
    SetColor(text_button_quality_high, kOtherGrey);
  } else if (game_quality == 1) {
    SetColor(text_button_quality_high, kChosenGrey);
    SetColor(text_button_quality_low, kOtherGrey);
  }
  if (language_nomber == 0) {
    SetColor(text_button_language_en, kChosenGrey);
    SetColor(text_button_language_ru, kOtherGrey);
  } else if (language_nomber == 1) {
    SetColor(text_button_language_ru, kChosenGrey);
    SetColor(text_button_language_en, kOtherGrey);
  }
  if (const MinimapView* view = minimap.get()) {
    // The two conditions mirror each other, so one label gets the chosen colour and the other the
    // plain one.
    SetColor(view->heading_up ? text_button_minimap_heading : text_button_minimap_north,
             kChosenGrey);
    SetColor(view->heading_up ? text_button_minimap_north : text_button_minimap_heading,
             kOtherGrey);
  }
}

void Garage_controller::ApplyQuality() {
  // High quality is the renderer's preset 3, low its preset 1; anything else changes nothing.
  if (game_quality != 1 && game_quality != 2) return;
  // The preset is recorded on the controller even when no graphics service is there to receive it.
  graphics_preset = game_quality == 1 ? 3 : 1;
  if (auto* graphics = engine().service<Graphics>()) graphics->SetQualityLevel(graphics_preset);
}

}  // namespace zv::game

#include "garage/tuning_part_looks.h"

#include <algorithm>
#include <array>

#include "platform/ui/ui_part_pictures.h"

namespace zv::game {

namespace {

constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

using Spokes = WheelShape::Spokes;

// Each a size up or wider than the one before, and each rim its own colour, so a tile, a
// crate and a fitted wheel are told apart at a glance.
constexpr std::array<WheelSetLook, kWheelSetCount> kWheelSets{{
    {"wheel_set_1", {0.34f, 0.22f, Rgb(150, 154, 160), Spokes::kDisc, 0}},  // plain steel
    {"wheel_set_2", {0.34f, 0.23f, Rgb(204, 208, 216), Spokes::kThin, 5}},  // silver five-spoke
    {"wheel_set_3", {0.35f, 0.24f, Rgb(38, 40, 46), Spokes::kThin, 10}},    // black mesh
    {"wheel_set_4", {0.35f, 0.27f, Rgb(242, 242, 238), Spokes::kWide, 6}},  // white six-spoke
    {"wheel_set_5", {0.36f, 0.26f, Rgb(52, 132, 236), Spokes::kThin, 12}},  // blue twelve-spoke
    {"wheel_set_6", {0.37f, 0.3f, Rgb(232, 176, 52), Spokes::kWide, 7}},    // wide gold
}};

constexpr std::array<SpoilerLook, kSpoilerCount> kSpoilers{{
    {"spoiler_1", {WingShape::Kind::kLip, Rgb(44, 44, 50), 1.5f}},
    {"spoiler_2", {WingShape::Kind::kDucktail, Rgb(255, 122, 40), 1.6f}},
    {"spoiler_3", {WingShape::Kind::kPostWing, Rgb(214, 36, 44), 1.7f}},
}};

}  // namespace

const WheelSetLook& WheelSetLookOf(int set) {
  return kWheelSets[static_cast<size_t>(std::clamp(set, 1, kWheelSetCount) - 1)];
}

const SpoilerLook& SpoilerLookOf(int spoiler) {
  return kSpoilers[static_cast<size_t>(std::clamp(spoiler, 1, kSpoilerCount) - 1)];
}

void RegisterTuningPartPictures() {
  for (const WheelSetLook& look : kWheelSets) RegisterPartPicture(look.picture, look.shape);
  for (const SpoilerLook& look : kSpoilers) RegisterPartPicture(look.picture, look.shape);
}

}  // namespace zv::game

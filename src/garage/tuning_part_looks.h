// How each wheel set and each spoiler of the tuning catalogue looks, described once: the
// shop tile's picture, the part-found panel's picture, the drop crate in the city and the
// parts fitted to the city car and the display car are all drawn from these entries.
#pragma once

#include <optional>

#include "platform/engine/part_shapes.h"

namespace zv::game {

struct WheelSetLook {
  const char* picture;  // the sprite of its shop tile and of its part-found panel
  WheelShape shape;
};

struct SpoilerLook {
  const char* picture;
  WingShape shape;
};

inline constexpr int kWheelSetCount = 6;
inline constexpr int kSpoilerCount = 3;

// Wheel set 1..6 and spoiler 1..3 (spoiler choice 2..4); numbers outside are brought into
// range.
const WheelSetLook& WheelSetLookOf(int set);
const SpoilerLook& SpoilerLookOf(int spoiler);

// The item a part drop unlocks, by the drop's identifier (1..6); nothing for other numbers.
// Defined with the drops' table in garage_economy.cpp.
struct DroppedPart {
  bool is_spoiler;
  int number;  // wheel set 3..6 or spoiler 2..3
};
std::optional<DroppedPart> PartOfDrop(int identifier);

// Gives every picture of the entries its drawing; the city does it once as it is built.
void RegisterTuningPartPictures();

}  // namespace zv::game

// The catalogue of code-drawn sprites: each name with how it sits in its rectangle and the
// function that draws it. Split by kind: panels and buttons, icons, pictures of parts, and
// the letters of the game's wordmark.
#pragma once

#include <span>

#include "platform/engine/part_shapes.h"
#include "platform/ui/ui_sprite_paint.h"

namespace zv::sprite {

enum class Look {
  kPanel,    // fills the rectangle in the tint (panels, buttons, bars)
  kTile,     // a rounded square in the tint under a white glyph
  kDisc,     // a disc in the tint under a white glyph
  kGlyph,    // white or grey tint: the bare glyph in the tint; a colour: a tile in it
  kPicture,  // drawn in its own colours (coins, wheels, swatches); the tint may colour it
};

struct Art {
  const char* name;
  Look look;
  void (*draw)(const Paint&);
};

std::span<const Art> PanelArt();
std::span<const Art> IconArt();
std::span<const Art> PictureArt();
std::span<const Art> LogoArt();  // the wordmark's letters

// Pictures of fitted parts, drawn from the same shapes as their meshes.
ImU32 ToImColor(const Color& c);
void WheelPicture(const Paint& p, const WheelShape& shape);
void WingPicture(const Paint& p, const WingShape& shape);

}  // namespace zv::sprite

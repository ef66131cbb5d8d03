// Sprites drawn in code with ImGui's draw list, looked up by name: panels and buttons take
// the element's colour; icons are white glyphs on a tile of that colour (or bare glyphs in
// it when the colour is white or grey); pictures of money, parts and flags keep their own
// colours. The catalogue lives in ui_sprite_art.h.
#pragma once

#include <imgui.h>

namespace zv {

// Returns false when the sprite is unknown (nothing drawn).
bool DrawSprite(ImDrawList* dl, const char* name, ImVec2 min, ImVec2 max, ImU32 tint, ImFont* font);

// True when `name` has a drawing.
bool IsKnownSprite(const char* name);

}  // namespace zv

// Sprites drawn in code with ImGui's draw list: icon buttons are a coloured tile with a white
// pictogram, so a sprite's tint colours the tile.
#pragma once

#include <imgui.h>

namespace zv {

// Returns false when the sprite is unknown (nothing drawn).
bool DrawSprite(ImDrawList* dl, const char* name, ImVec2 min, ImVec2 max, ImU32 tint, ImFont* font);

}  // namespace zv

// Draws the laid-out interface with Dear ImGui: images and sprites drawn in code, texts in
// the interface fonts (every glyph range the game's texts use), buttons, sliders, sticks and input
// fields. Texts are always drawn as data, never as format strings. Needs an ImGui frame in
// progress.
#pragma once

#include "platform/engine/math.h"
#include "platform/ui/ui_layout.h"

struct ImDrawList;
#include "platform/ui/ui_fonts.h"

namespace zv {

class UiSystem;

class UiRenderer {
 public:
  // Adds the interface fonts to ImGui's atlas; call before the first ImGui frame.
  // Returns false when the font file is missing (ImGui's own font is used then).
  bool LoadFonts();
  // Draws every shown element behind ImGui's own windows (the console stays on top).
  void Draw(const UiSystem& ui, double now) const;

 private:
  void DrawNode(::ImDrawList* dl, const UiSystem& ui, const UiNode& n, double now) const;
  UiFonts fonts_;
};

// Draws the sprite `name` into the rectangle; unknown names draw a plain rounded panel.
// (Declared here for tests that list the sprites the game uses.)
bool IsKnownSprite(const char* name);

// The part of [min, max] (pixels) where the sprite `name` draws a glyph of its own (the back
// button's chevron, the link button's arrow), which the element's text must leave free;
// false for sprites without one. (For layout tests.)
bool SpriteGlyphArea(const char* name, Vec2 min, Vec2 max, Vec2& glyph_min, Vec2& glyph_max);

}  // namespace zv

// Draws the laid-out interface with Dear ImGui: images and sprites drawn in code, texts in
// the interface fonts (every glyph range the game's texts use), buttons, sliders, sticks and input
// fields. Texts are always drawn as data, never as format strings. Needs an ImGui frame in
// progress.
#pragma once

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
  UiFonts fonts_;
};

// Draws the sprite `name` into the rectangle; unknown names draw a plain rounded panel.
// (Declared here for tests that list the sprites the game uses.)
bool IsKnownSprite(const char* name);

}  // namespace zv

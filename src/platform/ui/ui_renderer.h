// Draws the laid-out interface with Dear ImGui: images and sprites drawn in code, texts in
// the interface fonts (every glyph range the game's texts use), buttons, sliders, sticks and input
// fields. Texts are always drawn as data, never as format strings. The geometry is built on
// the CPU each frame (cheap) and handed to the GPU through UiPicture, which keeps the screen's
// interface as a picture and draws again only what changed. The covers drawn last over the
// whole screen (a fade, a dimmer: an element flagged `full_screen` or whose geometry covers
// the screen, with nothing but such covers after it) are drawn straight over the picture
// each frame and leave it alone, so a fade changing every frame draws nothing under it again.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/ui_draw_spans.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_picture.h"

struct ImDrawList;

namespace zv {

class Log;
class UiSystem;

class UiRenderer {
 public:
  explicit UiRenderer(Log& log);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Adds the interface fonts to ImGui's atlas; call before the first ImGui frame.
  // Returns false when the font file is missing (ImGui's own font is used then).
  bool LoadFonts();
  // Builds this frame's interface from the layout; needs an ImGui frame in progress.
  void Draw(const UiSystem& ui, double now);
  // Draws what Draw built into the bound framebuffer (`scale` framebuffer pixels a layout
  // pixel), under ImGui's own windows (the console stays on top). Needs the GL context.
  void Present(int fb_width, int fb_height, float scale);

  // Keeping the screen's interface as a picture between frames (on by default); off, it is
  // drawn from its geometry every frame (a check of the picture, and the benches' baseline).
  void set_keep_picture(bool on) { keep_ = on; }
  bool keep_picture() const { return keep_; }
  // Hides the whole interface (benches measure what it costs).
  void set_shown(bool on) { shown_ = on; }
  // Screen pixels of the last Present's picture that were drawn again (0 when nothing changed).
  float redrawn_area() const { return redrawn_area_; }

 private:
  void DrawNode(::ImDrawList* dl, const UiSystem& ui, const UiNode& n, double now);
  void DrawWorldPanels(const UiSystem& ui, double now);
  void DrawScreen(const UiSystem& ui, double now);
  UiFonts fonts_;
  std::unique_ptr<UiPicture> picture_;
  std::unique_ptr<ImDrawList> world_;
  std::unique_ptr<ImDrawList> screen_;
  std::vector<UiDrawSpan> spans_, last_spans_;
  std::vector<UiListEnd> starts_;  // where each span's geometry begins in the screen's list
  UiListEnd on_top_;               // where the covers drawn straight on top begin
  std::vector<UiBox> covered_;
  std::vector<size_t> panel_order_;
  std::vector<UiFonts::Line> lines_;
  UiBox changed_;
  bool keep_ = true;
  bool shown_ = true;
  bool built_ = false;
  float redrawn_area_ = 0;
};

// Draws the sprite `name` into the rectangle; unknown names draw a plain rounded panel.
// (Declared here for tests that list the sprites the game uses.)
bool IsKnownSprite(const char* name);

// The part of [min, max] (pixels) where the sprite `name` draws a glyph of its own (the back
// button's chevron, the link button's arrow), which the element's text must leave free;
// false for sprites without one. (For layout tests.)
bool SpriteGlyphArea(const char* name, Vec2 min, Vec2 max, Vec2& glyph_min, Vec2& glyph_max);

}  // namespace zv

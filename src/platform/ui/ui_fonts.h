// The interface's fonts (DejaVu Sans, regular and bold) with every glyph range the game's
// texts use: Latin, Latin-1, Latin Extended-A, Cyrillic, General Punctuation (the dashes,
// quotes and ellipsis of the Russian texts) and the numero sign of the owner signs. Also the
// one place that decides how a text is broken into lines inside its rectangle, so drawing
// and layout checks agree on where a text's letters land.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/ui_elements.h"

namespace zv {

class UiFonts {
 public:
  // Adds the fonts to `atlas` (an ImFontAtlas*, the window's), or to an atlas of its own
  // when null (tests: measuring needs no window). Returns false when the font files are
  // missing; ImGui's own font (ASCII only) is used then.
  bool Load(void* atlas = nullptr);
  ~UiFonts();
  bool loaded() const { return large_ != nullptr; }

  // The font drawn for a text of `size` pixels (ImFont*).
  void* FontFor(float size) const { return size > 40 ? large_ : small_; }

  // True when every font has a glyph of its own for `codepoint` (not the fallback).
  bool HasGlyph(char32_t codepoint) const;
  // The code points of `utf8` that would be drawn as the fallback glyph, in order, once each.
  std::u32string MissingGlyphs(std::string_view utf8) const;

  // One line of a text laid out in a rectangle: its bytes and its drawn box (pixels).
  struct Line {
    size_t begin, end;
    Vec2 min, max;
  };
  // Breaks `text` into lines at word boundaries to fit the width of [min, max], each line
  // aligned, the block centred vertically: exactly where drawing puts it.
  std::vector<Line> LayoutLines(const std::string& text, float size, Vec2 min, Vec2 max,
                                UiText::Align align) const;
  // The same into `lines`, reusing its storage (drawing every frame allocates nothing).
  void LayoutLines(const std::string& text, float size, Vec2 min, Vec2 max, UiText::Align align,
                   std::vector<Line>& lines) const;
  // The box that the drawn letters of `text` cover; empty text gives min == max == centre.
  void TextBounds(const std::string& text, float size, Vec2 min, Vec2 max, UiText::Align align,
                  Vec2& out_min, Vec2& out_max) const;

  // The glyph ranges loaded (pairs of first and last code point, zero-terminated; ImGui's form).
  static const unsigned short* GlyphRanges();

 private:
  void* own_atlas_ = nullptr;  // ImFontAtlas* made by Load(nullptr)
  void* small_ = nullptr;      // ImFont*
  void* large_ = nullptr;
};

// Decodes UTF-8; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace zv

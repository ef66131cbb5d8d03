/*
 * Loads a small and a large font into an ImGui atlas, tells which characters they can draw, and
 * breaks text into placed lines. Load must succeed before glyph queries or layout give useful
 * results. Measuring goes through the same LayoutLines as placing, so TextBounds agrees with the
 * lines it returns.
 */
#include "platform/ui/ui_fonts.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>

#include "platform/ui/utf8_text.h"

namespace zv {

namespace {

static_assert(sizeof(ImWchar) == sizeof(unsigned short), "glyph ranges are 16-bit");

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Inclusive first and last pairs, ended by a zero. ImGui keeps the pointer rather than a copy
// until the atlas is built, so the table must have static lifetime.
constexpr ImWchar kRanges[] = {
    0x0020, 0x007E,  // Basic Latin
    0x00A0, 0x00FF,  // Latin-1 Supplement
    0x0100, 0x017F,  // Latin Extended-A (names typed on a phone keyboard)
    0x0400, 0x052F,  // Cyrillic and its supplement
    0x2000, 0x206F,  // General Punctuation: dashes, quotes, ellipsis
    0x2116, 0x2116,  // Numero sign
    0xFFFD, 0xFFFD,  // Replacement character, drawn for malformed text
    0,
};

ImFont* F(void* p) { return static_cast<ImFont*>(p); }

bool IsSpace(char c) { return c == ' ' || c == '\n'; }

}  // namespace

const unsigned short* UiFonts::GlyphRanges() { return kRanges; }

// Deletes only an atlas made by Load; one passed in stays with its owner. The cast is needed for
// the destructor to run.
UiFonts::~UiFonts() { delete static_cast<ImFontAtlas*>(own_atlas_); }

bool UiFonts::Load(void* atlas_pointer) {
  if (!std::filesystem::exists(kFontPath)) return false;
  ImFontAtlas* atlas = static_cast<ImFontAtlas*>(atlas_pointer);
  if (!atlas) {
    // A repeated load drops the earlier atlas together with its fonts; both font pointers are set
    // anew below.
    delete static_cast<ImFontAtlas*>(own_atlas_);
    atlas = new ImFontAtlas();
    own_atlas_ = atlas;
  }
  ImFontConfig config;
  config.OversampleH = 2;
  small_ = atlas->AddFontFromFileTTF(kFontPath, 30.0f, &config, kRanges);
  const char* bold = std::filesystem::exists(kBoldFontPath) ? kBoldFontPath : kFontPath;
  large_ = atlas->AddFontFromFileTTF(bold, 64.0f, &config, kRanges);
  if (!small_ || !large_) {
    // Cleared together, so a failed load never leaves just one font usable.
    small_ = large_ = nullptr;
    return false;
  }
  if (own_atlas_) atlas->Build();
  return true;
}

bool UiFonts::HasGlyph(char32_t c) const {
  // Refused before the cast to 16 bits, which would turn U+1F600 into 0xF600 and test the wrong
  // character.
  if (!loaded() || c > 0xFFFF) return false;
  // Both fonts must have the glyph, since the text's size decides which one draws it.
  for (void* f : {small_, large_}) {
    if (!F(f)->FindGlyphNoFallback(static_cast<ImWchar>(c))) return false;
  }
  return true;
}

std::u32string UiFonts::MissingGlyphs(std::string_view utf8) const {
  std::u32string missing;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c == '\n' || c == '\t') continue;  // laid out, not drawn
    if (!HasGlyph(c) && missing.find(c) == std::u32string::npos) missing.push_back(c);
  }
  return missing;
}

std::vector<UiFonts::Line> UiFonts::LayoutLines(const std::string& text, float size, Vec2 min,
                                                Vec2 max, UiText::Align align) const {
  std::vector<Line> lines;
  LayoutLines(text, size, min, max, align, lines);
  return lines;
}

// Works in two passes: the first breaks the text and sets each line's x, the second sets y, which
// needs the final number of lines. Lines hold byte offsets into `text`, not pointers.
void UiFonts::LayoutLines(const std::string& text, float size, Vec2 min, Vec2 max,
                          UiText::Align align, std::vector<Line>& lines) const {
  lines.clear();
  ImFont* font = F(FontFor(size));
  if (text.empty() || size <= 0.5f || !font) return;
  // At least one text size wide, so a tiny or inverted box still gives a usable wrap width.
  const float width = std::max(max.x - min.x, size);
  const float scale = size / font->FontSize;
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* s = begin; s < end;) {
    const char* e = font->CalcWordWrapPositionA(scale, s, end, width);
    // Advances by at least one byte, or the loop would never end when nothing fits.
    if (e == s) e = s + 1;
    // Trailing spaces are left out of the width, as they would push centred and right-aligned
    // lines to the left.
    const char* line_end = e;
    while (line_end > s && IsSpace(line_end[-1])) --line_end;
    const float w = font->CalcTextSizeA(size, 1e6f, 0, s, line_end).x;
    float x = min.x;
    if (align == UiText::Align::kCenter) x = (min.x + max.x - w) * 0.5f;
    if (align == UiText::Align::kRight) x = max.x - w;
    lines.push_back({static_cast<size_t>(s - begin),
                     static_cast<size_t>(line_end - begin),
                     {x, 0},
                     {x + w, 0}});
    s = e;
    // Swallows the spaces at the break but at most one newline; further ones are left for the next
    // pass.
    while (s < end && IsSpace(*s)) {
      if (*s++ == '\n') break;
    }
  }
  const float line_h = size * 1.15f;
  // Centres the block vertically: two lines of size 20 in a box from 0 to 100 are 23 high each and
  // start at 27. Text taller than the box spills out equally above and below.
  float y = (min.y + max.y) * 0.5f - static_cast<float>(lines.size()) * line_h * 0.5f;
  for (Line& l : lines) {
    l.min.y = y;
    l.max.y = y + line_h;
    y += line_h;
  }
}

void UiFonts::TextBounds(const std::string& text, float size, Vec2 min, Vec2 max,
                         UiText::Align align, Vec2& out_min, Vec2& out_max) const {
  const auto lines = LayoutLines(text, size, min, max, align);
  if (lines.empty()) {
    // With no lines the bounds shrink to a point at the box's centre, so the outputs are set
    // either way.
    out_min = out_max = (min + max) * 0.5f;
    return;
  }
  out_min = lines.front().min;
  out_max = lines.front().max;
  for (const Line& l : lines) {
    out_min = glm::min(out_min, l.min);
    out_max = glm::max(out_max, l.max);
  }
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    // Next moves `i` on. A negative result becomes U+FFFD, so MissingGlyphs checks malformed input
    // as that character, which kRanges includes.
    const int c = utf8::Next(s, i);
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return out;
}

}  // namespace zv

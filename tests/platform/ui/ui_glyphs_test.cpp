// Every letter the game can draw is in the loaded fonts: the string literals of the game's
// sources (every interface word, prompt, dialogue and sign comes from one) are read and
// each code point is looked up, so a new text with a dash, a quote or a sign the fonts lack
// fails here instead of showing "?" on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/ui_fonts.h"

namespace zv {
namespace {

// The string literals of a C++ source, comments and character literals skipped; escapes
// are kept as written except that an escaped quote does not end the literal.
std::vector<std::string> StringLiterals(const std::string& src) {
  std::vector<std::string> out;
  for (size_t i = 0; i < src.size(); ++i) {
    if (src.compare(i, 2, "//") == 0) {
      i = src.find('\n', i);
      if (i == std::string::npos) break;
    } else if (src.compare(i, 2, "/*") == 0) {
      i = src.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (src[i] == '\'') {
      for (++i; i < src.size() && src[i] != '\''; ++i) {
        if (src[i] == '\\') ++i;
      }
    } else if (src.compare(i, 3, "R\"(") == 0) {
      const size_t end = src.find(")\"", i + 3);
      if (end == std::string::npos) break;
      out.push_back(src.substr(i + 3, end - i - 3));
      i = end + 1;
    } else if (src[i] == '"') {
      std::string lit;
      for (++i; i < src.size() && src[i] != '"'; ++i) {
        if (src[i] == '\\' && i + 1 < src.size()) ++i;  // the escaped byte is ASCII: drawn or not
        lit += src[i];
      }
      out.push_back(lit);
    }
  }
  return out;
}

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

TEST(UiGlyphs, EveryLetterOfTheGamesTextsIsInTheFonts) {
  UiFonts fonts;
  ASSERT_TRUE(fonts.Load()) << "the interface fonts are missing";
  std::string missing;
  int literals = 0, non_ascii = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ZV_SOURCE_DIR)) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& lit : StringLiterals(text.str())) {
      ++literals;
      for (char32_t c : fonts.MissingGlyphs(lit)) {
        missing += "\n  U+" + std::to_string(static_cast<uint32_t>(c)) + " '" + Utf8(c) +
                   "' in \"" + lit + "\" (" + entry.path().filename().string() + ")";
      }
      for (unsigned char b : lit) non_ascii += b >= 0x80;
    }
  }
  // The sources hold thousands of literals, hundreds of them Russian.
  EXPECT_GT(literals, 2000);
  EXPECT_GT(non_ascii, 2000);
  EXPECT_TRUE(missing.empty()) << "letters the fonts lack:" << missing;
}

TEST(UiGlyphs, TheRussianPunctuationAndTheNumeroSignAreDrawnAndOthersAreNot) {
  UiFonts fonts;
  ASSERT_TRUE(fonts.Load());
  for (char32_t c : {U'—', U'–', U'…', U'«', U'»', U'№', U'ё', U'Ё', U'é', U'ß', U'ł'}) {
    EXPECT_TRUE(fonts.HasGlyph(c)) << "U+" << static_cast<uint32_t>(c);
  }
  // Outside the loaded ranges: drawn as the fallback, and reported.
  EXPECT_FALSE(fonts.HasGlyph(U'✓'));
  EXPECT_EQ(fonts.MissingGlyphs("ok ✓ — №"), std::u32string(U"✓"));
}

TEST(UiGlyphs, LinesBreakAtWordsInsideTheirRectangle) {
  UiFonts fonts;
  ASSERT_TRUE(fonts.Load());
  const auto one = fonts.LayoutLines("назад", 40, {0, 0}, {400, 100}, UiText::Align::kCenter);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_NEAR((one[0].min.x + one[0].max.x) * 0.5f, 200, 0.5f);
  const auto two = fonts.LayoutLines("политика конфиденциальности", 40, {0, 0}, {500, 200},
                                     UiText::Align::kLeft);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].min.x, 0);
  EXPECT_LT(two[0].max.y, two[1].max.y);
}

}  // namespace
}  // namespace zv

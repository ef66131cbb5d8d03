/*
 * Decodes, checks and re-encodes UTF-8 one code point at a time. Counting and both cleaning
 * functions are loops over Next, and they end because Next moves at least one byte on, even over
 * malformed input. The cleaners differ in what they do with a bad byte: FieldText drops it,
 * Displayable puts a replacement character in its place.
 */
#include "platform/ui/utf8_text.h"

namespace zv::utf8 {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Does no checking: the code point must be one that Next accepted. Example: 0x20AC falls in the
// three-byte range and becomes E2 82 AC.
void Append(std::string& out, int cp) {
  const auto c = static_cast<unsigned>(cp);
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

// The caller must ensure i < s.size(). Example: E2 82 AC starts with cp = 2, becomes 0x82 after
// the second byte and 0x20AC after the third.
int Next(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = 0;
  int cp = 0;
  // The smallest value that needs this many bytes. C0 80 decodes to 0, below 0x80, and is refused
  // as overlong.
  int min = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return -1;
  }
  if (i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return -1;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    // Only the lead byte is skipped, so a good character after a broken one survives: C3 41 gives
    // -1, then "A".
    if (!Continuation(b)) {
      ++i;
      return -1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += static_cast<size_t>(len);
  return cp;
}

int CountCodePoints(std::string_view text) {
  int n = 0;
  for (size_t i = 0; i < text.size(); ++n) Next(text, i);
  return n;
}

bool IsControl(int cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

std::string FieldText(std::string_view text, int limit) {
  std::string out;
  out.reserve(text.size());
  int count = 0;
  // Dropped bytes and controls do not count towards the limit: "a\tbc" with a limit of 2 gives
  // "ab".
  for (size_t i = 0; i < text.size() && (limit <= 0 || count < limit);) {
    const int cp = Next(text, i);
    if (cp < 0 || IsControl(cp)) continue;
    Append(out, cp);
    ++count;
  }
  return out;
}

// Control characters are kept, unlike in FieldText. A sequence cut short gives one replacement per
// byte, so E2 82 at the end shows two.
std::string Displayable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const int cp = Next(text, i);
    if (cp < 0) {
      out += kReplacement;
    } else {
      Append(out, cp);
    }
  }
  return out;
}

}  // namespace zv::utf8

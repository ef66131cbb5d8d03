// UTF-8 text as typed by players: counting characters (code points), and cleaning what may
// enter a text field. Typed, pasted and composed text all pass through FieldText, so a field
// never holds a control character or a broken byte sequence, whatever the source.
#pragma once

#include <string>
#include <string_view>

namespace zv::utf8 {

// Decodes the code point at `i` and advances `i` past it; returns -1 (advancing one byte)
// for a byte that does not start a well-formed sequence (overlong forms, surrogates and
// values past U+10FFFF included).
int Next(std::string_view text, size_t& i);

// Characters in `text`; each malformed byte counts as one.
int CountCodePoints(std::string_view text);

// True for the C0 and C1 control characters and DEL (new lines and tabs included).
bool IsControl(int code_point);

// `text` with malformed bytes and control characters dropped, cut to at most `limit`
// characters (0: no limit).
std::string FieldText(std::string_view text, int limit);

// `text` with each malformed byte shown as U+FFFD, for drawing stored text that may be
// damaged; well-formed text comes back unchanged.
std::string Displayable(std::string_view text);

}  // namespace zv::utf8

// Numbers written by a person: console commands and command-line options. The whole text must
// be the number, finite and inside the range the caller names; anything else is refused, so
// no caller ever converts NaN, an infinity or an out-of-range value.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zv {

// A decimal number ("2.5", "-3", "1e3") within [lo, hi].
std::optional<double> ParseReal(std::string_view text, double lo, double hi);
// A whole number within [lo, hi] ("3", "-7", also "2.0" or "1e3"); "1.9" is refused.
std::optional<int64_t> ParseWhole(std::string_view text, int64_t lo, int64_t hi);

}  // namespace zv

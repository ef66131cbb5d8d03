/*
 * Parses whole texts into range-checked numbers; ParseWhole tries an exact integer first and falls
 * back to ParseReal.
 */
#include "platform/engine/number_text.h"

#include <charconv>
#include <cmath>

namespace zv {

std::optional<double> ParseReal(std::string_view text, double lo, double hi) {
  double v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it can't use, so "2.5x" is caught by ptr falling short
  // of the end.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  // from_chars accepts "nan", which would pass both range comparisons.
  if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<int64_t> ParseWhole(std::string_view text, int64_t lo, int64_t hi) {
  int64_t whole = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size()) {
    if (whole < lo || whole > hi) return std::nullopt;
    return whole;
  }
  // "2.0" and "1e3" name whole numbers too; the range test comes before any conversion.
  const std::optional<double> v = ParseReal(text, static_cast<double>(lo), static_cast<double>(hi));
  // "2.0" stops the integer parse at the point, then passes here as 2.
  if (!v || std::trunc(*v) != *v) return std::nullopt;
  return static_cast<int64_t>(*v);
}

}  // namespace zv

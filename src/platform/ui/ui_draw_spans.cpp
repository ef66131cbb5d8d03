/*
 * Works out which part of the interface's picture must be redrawn and which screen tiles it
 * covers. HashGeometry reduces an element's vertices and indices to one number, ChangedArea
 * compares two frames' spans by it and by their boxes, and CoveredTiles turns the boxes into few,
 * wide rectangles. No state is kept between calls.
 */
#include "platform/ui/ui_draw_spans.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zv {

void UiBox::Add(const UiBox& b) {
  // An empty box must not take part: a default one sits at 0,0 and would stretch the union to the
  // screen's corner.
  if (b.empty()) return;
  if (empty()) {
    *this = b;
    return;
  }
  x0 = std::min(x0, b.x0);
  y0 = std::min(y0, b.y0);
  x1 = std::max(x1, b.x1);
  y1 = std::max(y1, b.y1);
}

namespace {

constexpr uint64_t kPrime = 1099511628211ull;

uint64_t HashBytes(uint64_t h, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t w;
    // memcpy because the bytes may not be aligned for a 64-bit read.
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * kPrime;
  }
  for (; i < bytes; ++i) h = (h ^ p[i]) * kPrime;
  return h;
}

}  // namespace

uint64_t HashGeometry(const void* vertices, size_t vertex_bytes, const void* indices,
                      size_t index_bytes) {
  uint64_t h = 14695981039346656037ull;
  h = HashBytes(h, vertices, vertex_bytes);
  // Mixing in the length marks where vertices end, so the same bytes split differently between the
  // two buffers do not simply hash alike.
  h = (h ^ vertex_bytes) * kPrime;
  return HashBytes(h, indices, index_bytes);
}

UiBox ChangedArea(const std::vector<UiDrawSpan>& before, const std::vector<UiDrawSpan>& now) {
  UiBox changed;
  // Spans are matched by index, so this holds only for the same elements in the same order.
  // Otherwise each index counts as changed: with 3 spans before and 2 now, all five boxes are
  // joined.
  bool same_elements = before.size() == now.size();
  for (size_t i = 0; same_elements && i < now.size(); ++i) {
    same_elements = before[i].element == now[i].element;
  }
  for (size_t i = 0; i < std::max(before.size(), now.size()); ++i) {
    const bool differs = !same_elements || before[i].hash != now[i].hash ||
                         before[i].box.x0 != now[i].box.x0 || before[i].box.y0 != now[i].box.y0 ||
                         before[i].box.x1 != now[i].box.x1 || before[i].box.y1 != now[i].box.y1;
    if (!differs) continue;
    if (i < before.size()) changed.Add(before[i].box);
    if (i < now.size()) changed.Add(now[i].box);
  }
  return changed;
}

void CoveredTiles(const std::vector<UiDrawSpan>& spans, int screen_w, int screen_h, int tile,
                  std::vector<UiBox>& out) {
  out.clear();
  if (screen_w <= 0 || screen_h <= 0 || tile <= 0) return;
  // Rounded up so a partial tile at the edge counts: 1000 pixels in tiles of 64 give 16 columns,
  // the last 40 wide.
  const int cols = (screen_w + tile - 1) / tile, rows = (screen_h + tile - 1) / tile;
  // One row of tile flags at a time: a span's box marks the columns it spans in each row.
  for (int r = 0; r < rows; ++r) {
    const float top = static_cast<float>(r * tile);
    const float bottom = static_cast<float>(std::min((r + 1) * tile, screen_h));
    int runs_from = -1;
    // Up to 128 columns a row are told apart; any further ones count as covered.
    uint64_t marked_lo = 0, marked_hi = 0;
    auto mark = [&](int c) {
      if (c < 64) {
        marked_lo |= uint64_t{1} << c;
      } else if (c < 128) {
        marked_hi |= uint64_t{1} << (c - 64);
      }
    };
    auto marked = [&](int c) {
      return c < 64 ? (marked_lo >> c) & 1 : c < 128 ? (marked_hi >> (c - 64)) & 1 : 1;
    };
    for (const UiDrawSpan& s : spans) {
      if (s.box.empty() || s.box.y1 <= top || s.box.y0 >= bottom) continue;
      // Clamping to the grid also keeps `mark` from shifting by a negative count.
      const int c0 = std::max(0, static_cast<int>(std::floor(s.box.x0)) / tile);
      const int c1 = std::min(cols - 1, static_cast<int>(std::ceil(s.box.x1)) / tile);
      for (int c = c0; c <= c1; ++c) mark(c);
    }
    // Runs one step past the last column, where `on` is false, so a run touching the right edge is
    // closed too. With tiles of 64, columns 2 and 3 become one rectangle from x 128 to 256.
    for (int c = 0; c <= cols; ++c) {
      const bool on = c < cols && marked(c);
      if (on && runs_from < 0) runs_from = c;
      if (!on && runs_from >= 0) {
        out.push_back({static_cast<float>(runs_from * tile), top,
                       static_cast<float>(std::min(c * tile, screen_w)), bottom});
        runs_from = -1;
      }
    }
  }
}

}  // namespace zv

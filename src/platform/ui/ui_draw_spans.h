// What each interface element drew this frame, as far as keeping the interface's picture
// needs to know: a hash of its geometry (vertices and indices) and the box its vertices cover.
// Comparing two frames' spans gives the part of the screen whose picture must be drawn again
// (nothing when no element's geometry changed); the spans' boxes give the tiles of the screen
// the picture covers, the only pixels laid over the 3D view. Game thread only; no GPU.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

struct UiBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, top left origin; empty when x1 <= x0
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  void Add(const UiBox& b);
};

struct UiDrawSpan {
  const void* element = nullptr;  // what drew it (an interface element's object)
  uint64_t hash = 0;
  UiBox box;
};

// Hashes vertex and index bytes (FNV-1a over 64-bit words); equal geometry, equal hash.
uint64_t HashGeometry(const void* vertices, size_t vertex_bytes, const void* indices,
                      size_t index_bytes);

// The part of the screen to draw again between frames with spans `before` and `now`: every
// element whose geometry changed, where it was and where it is. When the elements
// themselves differ (one shown or hidden, an order changed) the boxes of all of them.
UiBox ChangedArea(const std::vector<UiDrawSpan>& before, const std::vector<UiDrawSpan>& now);

// Tiles of `tile` pixels that any span's box touches, merged along each row into rectangles
// (pixel-aligned, inside the screen); `out` is reused.
void CoveredTiles(const std::vector<UiDrawSpan>& spans, int screen_w, int screen_h, int tile,
                  std::vector<UiBox>& out);

}  // namespace zv

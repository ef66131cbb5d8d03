// What the interface's picture draws again and where it lays the picture over the view.
#include "platform/ui/ui_draw_spans.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Boxes are half-open: the left and top edges belong to them, the right and bottom edges do not,
// so touching boxes never share a point.
bool Inside(const std::vector<UiBox>& boxes, float x, float y) {
  for (const UiBox& b : boxes) {
    if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
  }
  return false;
}

const int kA = 1, kB = 2, kC = 3;  // stand-ins for three elements

TEST(UiDrawSpansTest, OnlyWhatChangedIsDrawnAgainWhereItWasAndWhereItIs) {
  const std::vector<UiDrawSpan> before = {
      {&kA, 11, {0, 0, 100, 50}}, {&kB, 22, {200, 200, 300, 260}}, {&kC, 33, {500, 10, 600, 40}}};
  struct Case {
    const char* what;
    std::vector<UiDrawSpan> now;
    UiBox expect;
  };
  // The expected box joins the old and new places of what changed: B moving from 200..300 to
  // 210..310 gives 200..310. Hiding or reordering elements expects the box around all three, A
  // included, although A itself is unchanged.
  const Case cases[] = {
      {"nothing changed", before, {}},
      {"B's geometry changed",
       {before[0], {&kB, 23, {200, 200, 300, 260}}, before[2]},
       {200, 200, 300, 260}},
      {"B moved", {before[0], {&kB, 22, {210, 200, 310, 260}}, before[2]}, {200, 200, 310, 260}},
      {"A and C changed",
       {{&kA, 12, {0, 0, 100, 50}}, before[1], {&kC, 34, {500, 10, 600, 40}}},
       {0, 0, 600, 50}},
      {"C was hidden", {before[0], before[1]}, {0, 0, 600, 260}},
      {"B and C swapped order", {before[0], before[2], before[1]}, {0, 0, 600, 260}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UiBox got = ChangedArea(before, c.now);
    EXPECT_EQ(got.empty(), c.expect.empty());
    // For an empty result only the emptiness counts; its coordinates are not compared.
    if (c.expect.empty()) continue;
    EXPECT_FLOAT_EQ(got.x0, c.expect.x0);
    EXPECT_FLOAT_EQ(got.y0, c.expect.y0);
    EXPECT_FLOAT_EQ(got.x1, c.expect.x1);
    EXPECT_FLOAT_EQ(got.y1, c.expect.y1);
  }
}

TEST(UiDrawSpansTest, EqualGeometryHashesEqualAndAnyChangedByteDoesNot) {
  unsigned char v[40] = {}, i[12] = {};
  const uint64_t h = HashGeometry(v, sizeof v, i, sizeof i);
  EXPECT_EQ(h, HashGeometry(v, sizeof v, i, sizeof i));
  for (size_t k = 0; k < sizeof v; ++k) {
    v[k] ^= 1;
    EXPECT_NE(h, HashGeometry(v, sizeof v, i, sizeof i)) << "vertex byte " << k;
    // Flipping the bit back means each round differs from the hashed data in a single byte.
    v[k] ^= 1;
  }
  i[11] = 7;
  EXPECT_NE(h, HashGeometry(v, sizeof v, i, sizeof i));
}

TEST(UiDrawSpansTest, CoveredTilesHoldEveryDrawnPixelAndLittleElse) {
  const std::vector<UiDrawSpan> spans = {
      {&kA, 1, {10, 10, 70, 40}}, {&kB, 2, {1250, 690, 1280, 720}}, {&kC, 3, {600, 300, 601, 301}}};
  std::vector<UiBox> tiles;
  // 720 is not a multiple of 32 (22.5 rows), so tiles in the last row must be cut off at the
  // bottom edge.
  CoveredTiles(spans, 1280, 720, 32, tiles);
  float area = 0;
  for (const UiBox& t : tiles) {
    EXPECT_GE(t.x0, 0);
    EXPECT_LE(t.x1, 1280);
    EXPECT_LE(t.y1, 720);
    area += (t.x1 - t.x0) * (t.y1 - t.y0);
  }
  for (const UiDrawSpan& s : spans) {
    for (float y = s.box.y0; y < s.box.y1; y += 1)
      for (float x = s.box.x0; x < s.box.x1; x += 1) ASSERT_TRUE(Inside(tiles, x + 0.5f, y + 0.5f));
  }
  EXPECT_FALSE(Inside(tiles, 640, 100));
  // On a 32-pixel grid from the origin the spans touch 6, 2 and 1 tiles, 9 in all. The limit of 20
  // leaves some slack but fails if the tiles cover large unused areas.
  EXPECT_LT(area, 20 * 32 * 32);
}

}  // namespace
}  // namespace zv

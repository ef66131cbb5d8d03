/*
 * Shared drawing kit of the sprites: it sets up the Paint a glyph is drawn with, does arithmetic
 * on packed colours, and appends raised surfaces, text, strokes and reused glyphs to an ImGui draw
 * list. MakePaint turns a pixel rectangle into a centre and a scale, and the glyph functions work
 * from that Paint. Call order is stacking order, since later shapes cover earlier ones. A run of
 * PathArcTo or PathLineTo must end in a stroke or fill, which empties the list's path for the next
 * shape.
 */
#include "platform/ui/ui_sprite_paint.h"

#include <algorithm>
#include <cmath>

namespace zv::sprite {

namespace {

constexpr float kTau = 6.2831853f;

ImU32 Channel(ImU32 c, int shift) { return (c >> shift) & 0xFF; }

}  // namespace

// The new rectangle is a square around the new centre even when the parent is oblong. With s = 50,
// a half of 0.82 gives a scale of 41 and a square of 82 pixels. Colours and font carry over.
Paint Paint::Sub(float x, float y, float half) const {
  Paint q = *this;
  q.c = P(x, y);
  q.s = s * half;
  q.min = {q.c.x - q.s, q.c.y - q.s};
  q.max = {q.c.x + q.s, q.c.y + q.s};
  return q;
}

Paint Paint::WithInk(ImU32 col) const {
  Paint q = *this;
  q.ink = col;
  return q;
}

// Half the shorter side is the scale, so a glyph keeps its proportions in an oblong rectangle: 200
// by 100 pixels gives 50, centred at (100, 50), with spare room left and right. The ink starts as
// white.
Paint MakePaint(ImDrawList* dl, ImFont* font, ImVec2 min, ImVec2 max, ImU32 tint) {
  const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
  const float s = std::min(max.x - min.x, max.y - min.y) * 0.5f;
  return {dl, font, min, max, tint, kWhite, c, s};
}

// Multiplies the alpha the colour already has and drops the fraction: 255 at 0.07 becomes 17. The
// clamp keeps a factor above 1 from spilling out of the alpha byte.
ImU32 Alpha(ImU32 c, float a) {
  const float alpha =
      std::clamp(static_cast<float>(Channel(c, IM_COL32_A_SHIFT)) * a, 0.0f, 255.0f);
  return (c & ~IM_COL32_A_MASK) | (static_cast<ImU32>(alpha) << IM_COL32_A_SHIFT);
}

// Up to 1, k scales towards black; above 1 it mixes towards white, which 2 reaches. A channel of
// 100 becomes 50 at 0.5 and 146 at 1.3. Alpha is kept.
ImU32 Shade(ImU32 c, float k) {
  auto mix = [&](int shift) {
    const float v = static_cast<float>(Channel(c, shift));
    const float out = k <= 1 ? v * k : v + (255 - v) * (k - 1);
    return static_cast<ImU32>(std::clamp(out, 0.0f, 255.0f)) << shift;
  };
  return mix(IM_COL32_R_SHIFT) | mix(IM_COL32_G_SHIFT) | mix(IM_COL32_B_SHIFT) |
         (c & IM_COL32_A_MASK);
}

ImU32 AlphaOf(ImU32 base, ImU32 alpha) {
  const float a = static_cast<float>(Channel(alpha, IM_COL32_A_SHIFT)) / 255.0f;
  return Alpha(base, a);
}

bool IsNeutral(ImU32 c) {
  const int r = static_cast<int>(Channel(c, IM_COL32_R_SHIFT));
  const int g = static_cast<int>(Channel(c, IM_COL32_G_SHIFT));
  const int b = static_cast<int>(Channel(c, IM_COL32_B_SHIFT));
  return std::max({r, g, b}) - std::min({r, g, b}) < 40;
}

// The weights add up to 1, so luma runs from 0 to 255. Pure blue gives about 28 and counts as
// dark, pure green about 150 and does not. Alpha plays no part.
bool IsDark(ImU32 c) {
  const float luma = 0.3f * static_cast<float>(Channel(c, IM_COL32_R_SHIFT)) +
                     0.59f * static_cast<float>(Channel(c, IM_COL32_G_SHIFT)) +
                     0.11f * static_cast<float>(Channel(c, IM_COL32_B_SHIFT));
  return luma < 100;
}

void SoftShadow(ImDrawList* dl, ImVec2 min, ImVec2 max, float radius, float depth) {
  // Three widening layers of faint black read as one soft shadow.
  for (int i = 3; i >= 1; --i) {
    // For a depth of 8 the widest layer grows by 8.4: 4.2 pixels past each side and about 13 below
    // the bottom edge.
    const float grow = depth * 0.35f * static_cast<float>(i);
    dl->AddRectFilled({min.x - grow * 0.5f, min.y + depth - grow * 0.2f},
                      {max.x + grow * 0.5f, max.y + depth + grow * 0.6f}, IM_COL32(0, 0, 0, 22),
                      radius + grow);
  }
}

void RaisedRect(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 col, float radius,
                ImDrawFlags corners) {
  const float h = max.y - min.y;
  radius = std::min(radius, std::min(max.x - min.x, h) * 0.5f);
  const float alpha = static_cast<float>(Channel(col, IM_COL32_A_SHIFT)) / 255.0f;
  // The shadow's strength is fixed, so a nearly transparent panel skips it; otherwise the shadow
  // would stay visible without its panel.
  if (alpha > 0.05f) SoftShadow(dl, min, max, radius, std::clamp(h * 0.06f, 2.0f, 8.0f));
  dl->AddRectFilled(min, max, col, radius, corners);
  // The upper half catches the light; the rim keeps dark panels apart from the city.
  const ImDrawFlags top =
      corners ? (corners & ImDrawFlags_RoundCornersTop) : ImDrawFlags_RoundCornersTop;
  // For rounded rectangles ImGui reads corner flags of 0 as all corners round. When the caller
  // rounds no top corner, the explicit "none" flag is therefore needed to keep this half square.
  dl->AddRectFilled(min, {max.x, min.y + h * 0.5f},
                    Alpha(IM_COL32(255, 255, 255, 255), 0.07f * alpha), radius,
                    top ? top : ImDrawFlags_RoundCornersNone);
  dl->AddRect(min, max, Alpha(IM_COL32(255, 255, 255, 255), 0.16f * alpha), radius, corners,
              std::clamp(h * 0.02f, 1.0f, 2.5f));
}

void PushButton(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 col, float radius) {
  const float h = max.y - min.y;
  radius = std::min(radius, std::min(max.x - min.x, h) * 0.5f);
  const float lip = std::clamp(h * 0.07f, 2.0f, 9.0f);
  const float alpha = static_cast<float>(Channel(col, IM_COL32_A_SHIFT)) / 255.0f;
  if (alpha > 0.05f) SoftShadow(dl, min, max, radius, lip);
  // The darker base fills the whole rectangle and the face drawn over it stops short by the lip,
  // so a dark strip remains along the bottom. The lip is 7 pixels at a height of 100.
  dl->AddRectFilled(min, max, Shade(col, 0.68f), radius);
  const ImVec2 face_max{max.x, max.y - lip};
  dl->AddRectFilled(min, face_max, col, radius);
  dl->AddRectFilled({min.x + radius * 0.35f, min.y + lip * 0.45f},
                    {max.x - radius * 0.35f, min.y + (face_max.y - min.y) * 0.4f},
                    Alpha(IM_COL32(255, 255, 255, 255), 0.09f * alpha), radius * 0.7f);
  // Dark buttons on dark sheets need an edge to read as buttons.
  if (IsDark(col)) {
    dl->AddRect(min, face_max, Alpha(IM_COL32(255, 255, 255, 255), 0.14f * alpha), radius, 0,
                std::clamp(h * 0.02f, 1.0f, 2.0f));
  }
}

void RaisedDisc(ImDrawList* dl, ImVec2 c, float r, ImU32 col) {
  const float alpha = static_cast<float>(Channel(col, IM_COL32_A_SHIFT)) / 255.0f;
  for (int i = 3; i >= 1; --i) {
    dl->AddCircleFilled({c.x, c.y + r * 0.08f}, r + r * 0.04f * static_cast<float>(i),
                        Alpha(IM_COL32(0, 0, 0, 22), alpha), 40);
  }
  dl->AddCircleFilled(c, r, col, 40);
  dl->PathArcTo(c, r * 0.92f, kTau * 0.5f, kTau, 24);
  dl->PathFillConvex(Alpha(IM_COL32(255, 255, 255, 255), 0.08f * alpha));
  dl->AddCircle(c, r - 1, Alpha(IM_COL32(255, 255, 255, 255), 0.2f * alpha), 40,
                std::max(1.5f, r * 0.05f));
}

// (x, y) is the middle of the text, found by measuring it and stepping back half its size. The
// text is neither wrapped nor shrunk, so a long one runs past the glyph.
void Label(const Paint& p, const char* text, float x, float y, float size, ImU32 col) {
  if (!p.font) return;
  const float px = p.L(size);
  const ImVec2 ts = p.font->CalcTextSizeA(px, 1e6f, 0, text);
  const ImVec2 at = p.P(x, y);
  p.dl->AddText(p.font, px, {at.x - ts.x * 0.5f, at.y - ts.y * 0.5f}, col, text);
}

void Stroke(const Paint& p, const ImVec2* pts, int n, float width, bool closed) {
  for (int i = 0; i < n; ++i) p.dl->PathLineTo(p.P(pts[i].x, pts[i].y));
  p.dl->PathStroke(p.ink, closed ? ImDrawFlags_Closed : 0, p.L(width));
}

void Line(const Paint& p, float x0, float y0, float x1, float y1, float width) {
  p.dl->AddLine(p.P(x0, y0), p.P(x1, y1), p.ink, p.L(width));
  // Round caps, so thick strokes read as drawn with a marker.
  p.dl->AddCircleFilled(p.P(x0, y0), p.L(width) * 0.5f, p.ink, 12);
  p.dl->AddCircleFilled(p.P(x1, y1), p.L(width) * 0.5f, p.ink, 12);
}

// A glass of 0 drops the windows and the wheel hubs, leaving a plain silhouette; a tyre colour
// with zero alpha drops the wheels altogether.
void CarSide(const Paint& p, ImU32 body, ImU32 glass, ImU32 tyre) {
  ImDrawList* dl = p.dl;
  dl->AddRectFilled(p.P(-0.8f, 0.1f), p.P(0.8f, -0.28f), body, p.L(0.14f));
  const ImVec2 roof[] = {p.P(-0.5f, 0.08f), p.P(-0.28f, 0.42f), p.P(0.3f, 0.42f),
                         p.P(0.56f, 0.08f)};
  dl->AddConvexPolyFilled(roof, 4, body);
  if (glass) {
    const ImVec2 win[] = {p.P(-0.38f, 0.1f), p.P(-0.22f, 0.33f), p.P(0.24f, 0.33f),
                          p.P(0.42f, 0.1f)};
    dl->AddConvexPolyFilled(win, 4, glass);
    dl->AddLine(p.P(0.0f, 0.34f), p.P(0.0f, 0.1f), body, p.L(0.06f));
  }
  if (!(tyre & IM_COL32_A_MASK)) return;
  for (float x : {-0.46f, 0.48f}) {
    dl->AddCircleFilled(p.P(x, -0.3f), p.L(0.2f), tyre, 20);
    if (glass) dl->AddCircleFilled(p.P(x, -0.3f), p.L(0.08f), Shade(body, 1.3f), 12);
  }
}

// The fill takes convex shapes only, so the bolt is two spikes joined by a slanted middle piece.
void Bolt(const Paint& p) {
  const ImVec2 top[] = {p.P(0.18f, 0.8f), p.P(-0.42f, -0.06f), p.P(0.02f, -0.06f)};
  const ImVec2 bottom[] = {p.P(-0.16f, -0.8f), p.P(0.42f, 0.08f), p.P(-0.02f, 0.08f)};
  const ImVec2 mid[] = {p.P(-0.42f, -0.06f), p.P(0.12f, 0.08f), p.P(0.42f, 0.08f),
                        p.P(-0.12f, -0.06f)};
  p.dl->AddConvexPolyFilled(top, 3, p.ink);
  p.dl->AddConvexPolyFilled(bottom, 3, p.ink);
  p.dl->AddConvexPolyFilled(mid, 4, p.ink);
}

void Check(const Paint& p) {
  const ImVec2 pts[] = {{-0.5f, 0.02f}, {-0.14f, -0.36f}, {0.52f, 0.4f}};
  Stroke(p, pts, 3, 0.22f);
}

void Padlock(const Paint& p) {
  p.dl->PathArcTo(p.P(0, 0.12f), p.L(0.3f), kTau * 0.5f, kTau, 16);
  p.dl->PathStroke(p.ink, 0, p.L(0.13f));
  // The legs carry the arc's ends down to -0.05, below the body's top at 0.02, so the body drawn
  // next covers where they stop.
  p.dl->AddLine(p.P(-0.3f, 0.12f), p.P(-0.3f, -0.05f), p.ink, p.L(0.13f));
  p.dl->AddLine(p.P(0.3f, 0.12f), p.P(0.3f, -0.05f), p.ink, p.L(0.13f));
  p.dl->AddRectFilled(p.P(-0.5f, 0.02f), p.P(0.5f, -0.68f), p.ink, p.L(0.12f));
  p.dl->AddCircleFilled(p.P(0, -0.25f), p.L(0.1f), Alpha(IM_COL32(0, 0, 0, 255), 0.45f), 12);
  p.dl->AddLine(p.P(0, -0.25f), p.P(0, -0.46f), Alpha(IM_COL32(0, 0, 0, 255), 0.45f), p.L(0.08f));
}

void Chevron(const Paint& p, float dx, float width) {
  const ImVec2 pts[] = {{-0.22f * dx, 0.45f}, {0.22f * dx, 0}, {-0.22f * dx, -0.45f}};
  Stroke(p, pts, 3, width);
}

void Coin(const Paint& p) {
  ImDrawList* dl = p.dl;
  dl->AddCircleFilled(p.P(0, -0.08f), p.L(0.9f), kGoldDark, 36);
  dl->AddCircleFilled(p.c, p.L(0.9f), kGold, 36);
  dl->AddCircle(p.c, p.L(0.68f), kGoldDark, 36, p.L(0.08f));
  dl->PathArcTo(p.c, p.L(0.8f), kTau * 0.55f, kTau * 0.7f, 10);
  dl->PathStroke(kGoldLight, 0, p.L(0.08f));
  Label(p, "$", 0, 0.02f, 1.1f, kGoldDark);
}

void GearWheel(const Paint& p, ImU32 col, ImU32 hole, int teeth) {
  ImDrawList* dl = p.dl;
  const float r = p.L(0.6f);
  const float half = kTau * 0.26f / static_cast<float>(teeth);
  for (int i = 0; i < teeth; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(teeth);
    auto at = [&](float angle, float radius) {
      return ImVec2{p.c.x + std::cos(angle) * radius, p.c.y + std::sin(angle) * radius};
    };
    const ImVec2 q[] = {at(a - half * 1.2f, r * 0.9f), at(a - half * 0.75f, p.L(0.9f)),
                        at(a + half * 0.75f, p.L(0.9f)), at(a + half * 1.2f, r * 0.9f)};
    dl->AddConvexPolyFilled(q, 4, col);
  }
  // A ring, not a disc: the hole shows whatever lies beneath.
  dl->AddCircle(p.c, r * 0.7f, col, 32, r * 0.62f);
  // The ring's inner edge lies at about 0.234 and this disc reaches 0.24, so they overlap slightly
  // and no gap shows between them.
  if (hole) dl->AddCircleFilled(p.c, r * 0.4f, hole, 24);
}

// The head ends at 0 and the shoulders peak at -0.04, which leaves a thin gap that keeps the two
// apart.
void Person(const Paint& p) {
  p.dl->AddCircleFilled(p.P(0, 0.3f), p.L(0.3f), p.ink, 24);
  p.dl->PathArcTo(p.P(0, -0.62f), p.L(0.58f), kTau * 0.5f, kTau, 20);
  p.dl->PathFillConvex(p.ink);
}

}  // namespace zv::sprite

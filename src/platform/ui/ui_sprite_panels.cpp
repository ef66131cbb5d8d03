// Panels, bars and buttons: rounded shapes in the element's colour with a soft shadow.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/ui_sprite_art.h"

namespace zv::sprite {

namespace {

// Draws the backing shapes of the interface, from panels and buttons to slider parts and pedals,
// straight into the ImGui draw list. PanelArt pairs sprite names with the drawing functions;
// DrawSprite looks a name up there and, because the entries are marked kPanel, calls the function
// on the full target rectangle with no tile or margin added. The functions take their main colour
// from the paint's tint and keep no state between calls. Later shapes cover earlier ones, so
// shadows and faces must come before highlights and glyphs.
float Corner(const Paint& p, float k, float lo, float hi) {
  // The limits are in pixels and k is a share of the shorter side. For Panel (0.1, 12 to 34), a
  // 400 x 200 rectangle gets 20, a 60 pixel high one is raised to 12 and a 500 pixel square is
  // held at 34.
  return std::clamp(std::min(p.w(), p.h()) * k, lo, hi);
}

void Panel(const Paint& p) { RaisedRect(p.dl, p.min, p.max, p.tint, Corner(p, 0.1f, 12, 34)); }
void Sheet(const Paint& p) {
  // A deeper shadow goes under the one RaisedRect draws itself, so it has to come first.
  SoftShadow(p.dl, p.min, p.max, 36, 14);
  RaisedRect(p.dl, p.min, p.max, p.tint, Corner(p, 0.06f, 16, 40));
}
// A radius of half the height turns the short ends into half circles.
void Pill(const Paint& p) { RaisedRect(p.dl, p.min, p.max, p.tint, p.h() * 0.5f); }
void TileBack(const Paint& p) { RaisedRect(p.dl, p.min, p.max, p.tint, Corner(p, 0.09f, 10, 26)); }

void HeaderBar(const Paint& p) {
  const float shade = std::clamp(p.h() * 0.12f, 6.0f, 18.0f);
  // The shadow lies below p.max.y, outside the sprite's own rectangle, so whatever sits there must
  // be drawn before the bar to receive it. The corner colours run clockwise from the upper left:
  // dark along the bar, transparent at the far edge.
  p.dl->AddRectFilledMultiColor({p.min.x, p.max.y}, {p.max.x, p.max.y + shade},
                                IM_COL32(0, 0, 0, 70), IM_COL32(0, 0, 0, 70), IM_COL32(0, 0, 0, 0),
                                IM_COL32(0, 0, 0, 0));
  p.dl->AddRectFilled(p.min, p.max, p.tint);
  p.dl->AddRectFilled(p.min, {p.max.x, p.min.y + p.h() * 0.5f},
                      Alpha(IM_COL32(255, 255, 255, 255), 0.05f));
  const float line = std::max(2.0f, p.h() * 0.03f);
  // The accent line sits inside the bottom edge and keeps its orange whatever the tint; it is
  // never thinner than 2 pixels.
  p.dl->AddRectFilled({p.min.x, p.max.y - line}, p.max, IM_COL32(255, 150, 30, 230));
}

// The touch area over a tuning tile: only a faint rim in the tint, so the part shows.
void TileSelect(const Paint& p) {
  // Same factors as TileBack, so the rim follows the corners of a tile of the same size.
  const float r = Corner(p, 0.09f, 10, 26);
  p.dl->AddRectFilled(p.min, p.max, Alpha(p.tint, 0.25f), r);
  // AlphaOf takes only the alpha of 200 from its second argument, so the rim keeps its strength
  // even when the tint is nearly transparent.
  p.dl->AddRect(p.min, p.max, AlphaOf(p.tint, IM_COL32(0, 0, 0, 200)), r, 0,
                std::max(2.0f, p.h() * 0.01f));
}

void Button(const Paint& p) { PushButton(p.dl, p.min, p.max, p.tint, Corner(p, 0.26f, 10, 40)); }
void RoundButton(const Paint& p) { PushButton(p.dl, p.min, p.max, p.tint, p.h() * 0.5f); }

void BackButton(const Paint& p) {
  Button(p);
  const float side = p.h() * 0.42f;
  // With a height of 100 the chevron's square runs from 15 to 57 pixels from the left edge, inside
  // the 60 that SpriteGlyphArea reports for this button; change both together. The small upward
  // shift centres it on the face, which sits above the button's lip.
  const float cx = p.min.x + p.h() * 0.36f, cy = p.c.y - p.h() * 0.03f;
  Chevron(MakePaint(p.dl, p.font, {cx - side * 0.5f, cy - side * 0.5f},
                    {cx + side * 0.5f, cy + side * 0.5f}, p.tint),
          -1, 0.28f);
}

void LinkButton(const Paint& p) {
  Button(p);
  const float side = p.h() * 0.36f;
  // Mirrors BackButton on the right: the glyph covers 24 to 60 percent of the height from the
  // right edge, within the 65 percent SpriteGlyphArea reports.
  const float cx = p.max.x - p.h() * 0.42f, cy = p.c.y - p.h() * 0.03f;
  Paint g = MakePaint(p.dl, p.font, {cx - side * 0.5f, cy - side * 0.5f},
                      {cx + side * 0.5f, cy + side * 0.5f}, p.tint);
  g.dl->AddRect(g.P(-0.8f, 0.5f), g.P(0.5f, -0.8f), g.ink, g.L(0.15f), 0, g.L(0.18f));
  // The shaft stops at 0.8, inside the arrow head whose tip is at 0.95, so its blunt end stays
  // hidden.
  Line(g, -0.1f, -0.1f, 0.8f, 0.8f, 0.18f);
  const ImVec2 head[] = {g.P(0.95f, 0.95f), g.P(0.25f, 0.85f), g.P(0.85f, 0.25f)};
  g.dl->AddConvexPolyFilled(head, 3, g.ink);
}

void Track(const Paint& p) {
  const float r = p.h() * 0.5f;
  p.dl->AddRectFilled(p.min, p.max, p.tint, r);
  p.dl->AddRectFilled(p.min, {p.max.x, p.min.y + p.h() * 0.45f}, IM_COL32(0, 0, 0, 60), r,
                      ImDrawFlags_RoundCornersTop);
}

void BarFill(const Paint& p) {
  const float r = p.h() * 0.5f;
  p.dl->AddRectFilled(p.min, p.max, p.tint, r);
  p.dl->AddRectFilled({p.min.x + r * 0.5f, p.min.y + p.h() * 0.15f},
                      {std::max(p.min.x + r * 0.5f, p.max.x - r * 0.5f), p.min.y + p.h() * 0.42f},
                      IM_COL32(255, 255, 255, 70), r * 0.3f);
}

void SliderHandle(const Paint& p) {
  RaisedDisc(p.dl, p.c, p.s, p.tint);
  p.dl->AddCircleFilled(p.c, p.s * 0.36f, kWhite, 20);
}

void LevelSlot(const Paint& p) {
  // LevelMark uses the same radius, so a mark fills a slot of equal size exactly.
  const float r = p.h() * 0.3f;
  p.dl->AddRectFilled(p.min, p.max, p.tint, r);
  p.dl->AddRectFilled(p.min, {p.max.x, p.min.y + p.h() * 0.35f}, IM_COL32(0, 0, 0, 70), r,
                      ImDrawFlags_RoundCornersTop);
}

void LevelMark(const Paint& p) {
  const float r = p.h() * 0.3f;
  p.dl->AddRectFilled(p.min, p.max, p.tint, r);
  p.dl->AddRectFilled({p.min.x + 3, p.min.y + 3}, {p.max.x - 3, p.min.y + p.h() * 0.45f},
                      IM_COL32(255, 255, 255, 80), r * 0.6f);
  p.dl->AddRect(p.min, p.max, Shade(p.tint, 0.7f), r, 0, 1.5f);
}

void SpeechBubble(const Paint& p) {
  const float r = Corner(p, 0.2f, 12, 40);
  const float tail = p.h() * 0.16f;
  // The body gives up 16 percent of the height so that the tail still ends inside the rectangle:
  // at height 100 the body is 84 high and the tail 16.
  const ImVec2 max{p.max.x, p.max.y - tail};
  SoftShadow(p.dl, p.min, max, r, 6);
  p.dl->AddRectFilled(p.min, max, p.tint, r);
  const float x = p.min.x + p.w() * 0.3f;
  // The tail starts 1 pixel inside the body to leave no seam between the two shapes.
  p.dl->AddTriangleFilled({x - tail, max.y - 1}, {x + tail * 0.6f, max.y - 1},
                          {x - tail * 0.9f, p.max.y}, p.tint);
}

void StickBase(const Paint& p) {
  p.dl->AddCircleFilled(p.c, p.s, p.tint, 48);
  p.dl->AddCircle(p.c, p.s - 2, IM_COL32(255, 255, 255, 90), 48, 3);
  p.dl->AddCircle(p.c, p.s * 0.5f, IM_COL32(255, 255, 255, 40), 40, 2);
  for (auto [dx, dy] : {std::pair{0.f, 1.f}, {0.f, -1.f}, {1.f, 0.f}, {-1.f, 0.f}}) {
    const ImVec2 tip = p.P(0.88f * dx, 0.88f * dy);
    // (-dy, dx) is the arrow's direction turned by a quarter, which gives the two base corners.
    // For up (0, 1) the tip is (0, 0.88) and the base runs from (-0.1, 0.72) to (0.1, 0.72).
    const ImVec2 l = p.P(0.72f * dx - 0.1f * dy, 0.72f * dy + 0.1f * dx);
    const ImVec2 r = p.P(0.72f * dx + 0.1f * dy, 0.72f * dy - 0.1f * dx);
    p.dl->AddTriangleFilled(tip, l, r, IM_COL32(255, 255, 255, 130));
  }
}

void Knob(const Paint& p) { RaisedDisc(p.dl, p.c, p.s, p.tint); }

void MinimapFrame(const Paint& p) {
  // Both strokes are 6 thick, and the dark one lies 2 pixels further out, so it shows as a thin
  // outer edge. Nothing is filled, which leaves the map visible.
  p.dl->AddRect({p.min.x - 2, p.min.y - 2}, {p.max.x + 2, p.max.y + 2}, IM_COL32(0, 0, 0, 90), 20,
                0, 6);
  p.dl->AddRect(p.min, p.max, p.tint, 18, 0, 6);
}

// A pedal: a tall rounded plate with rubber ribs.
void Pedal(const Paint& p) {
  PushButton(p.dl, p.min, p.max, p.tint, Corner(p, 0.22f, 10, 30));
  const float inset = p.w() * 0.2f;
  // About one rib per 0.3 of the width: a 100 x 200 pedal gets 6. The minimum of 3 also keeps the
  // ribs - 1 divisor below from reaching zero.
  const int ribs = std::max(3, static_cast<int>(p.h() / (p.w() * 0.3f)));
  const float top = p.min.y + p.h() * 0.14f, bottom = p.max.y - p.h() * 0.16f;
  for (int i = 0; i < ribs; ++i) {
    const float y = top + (bottom - top) * static_cast<float>(i) / static_cast<float>(ribs - 1);
    p.dl->AddLine({p.min.x + inset, y}, {p.max.x - inset, y}, IM_COL32(255, 255, 255, 150),
                  std::max(3.0f, p.h() * 0.035f));
  }
}

}  // namespace

std::span<const Art> PanelArt() {
  // Static storage matters: the returned span and the entry pointers FindArt hands out refer to
  // this array after the call. FindArt searches this table first, so a name here wins over the
  // same name in the icon, picture or logo tables.
  static const Art kArt[] = {
      {"panel_rounded", Look::kPanel, Panel},
      {"rounded_panel", Look::kPanel, Panel},
      {"sheet", Look::kPanel, Sheet},
      {"pill", Look::kPanel, Pill},
      {"price_panel", Look::kPanel, Pill},
      {"tile_back", Look::kPanel, TileBack},
      {"tab", Look::kPanel, TileBack},
      {"header_bar", Look::kPanel, HeaderBar},
      {"tile_select", Look::kPanel, TileSelect},
      {"button_price", Look::kPanel, Button},
      {"button_big", Look::kPanel, Button},
      {"button_option", Look::kPanel, Button},
      {"button_garage", Look::kPanel, Button},
      {"rounded_button", Look::kPanel, RoundButton},
      {"button_back", Look::kPanel, BackButton},
      {"button_link", Look::kPanel, LinkButton},
      {"bar_back", Look::kPanel, Track},
      {"slider_track", Look::kPanel, Track},
      {"bar_fill", Look::kPanel, BarFill},
      {"slider_handle", Look::kPanel, SliderHandle},
      {"level_slot", Look::kPanel, LevelSlot},
      {"level_mark", Look::kPanel, LevelMark},
      {"speech_bubble", Look::kPanel, SpeechBubble},
      {"stick_base", Look::kPanel, StickBase},
      {"stick_knob", Look::kPanel, Knob},
      {"circle", Look::kPanel, Knob},
      {"minimap_frame", Look::kPanel, MinimapFrame},
      {"pedal_gas", Look::kPanel, Pedal},
      {"pedal_brake", Look::kPanel, Pedal},
      {"pedals", Look::kPanel, Pedal},
  };
  return kArt;
}

}  // namespace zv::sprite

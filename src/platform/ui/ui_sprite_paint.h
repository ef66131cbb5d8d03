// The shared brushes of the interface's code-drawn sprites: the target rectangle, colour
// helpers and the shapes every sprite is made of (shadowed rounded tiles, strokes, text).
// Internal to the interface drawing; the game only ever sees sprite names.
#pragma once

#include <imgui.h>

namespace zv::sprite {

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 245);
constexpr ImU32 kShadow = IM_COL32(0, 0, 0, 70);
constexpr ImU32 kDark = IM_COL32(28, 32, 42, 255);
constexpr ImU32 kGold = IM_COL32(255, 196, 40, 255);
constexpr ImU32 kGoldDark = IM_COL32(214, 140, 20, 255);
constexpr ImU32 kGoldLight = IM_COL32(255, 232, 130, 255);
constexpr ImU32 kGreen = IM_COL32(56, 204, 90, 255);

// One sprite being drawn. Glyph coordinates are in the unit square around the centre:
// P(x, y) with x right and y up, both in [-1, 1] of the shorter half side.
struct Paint {
  ImDrawList* dl;
  ImFont* font;
  ImVec2 min, max;
  ImU32 tint;
  ImU32 ink;  // the glyph colour: white on tiles, the tint on bare glyphs
  ImVec2 c;
  float s;  // half of the shorter side

  ImVec2 P(float x, float y) const { return {c.x + x * s, c.y - y * s}; }
  float L(float v) const { return v * s; }
  float w() const { return max.x - min.x; }
  float h() const { return max.y - min.y; }
  // The same paint over a square of half side `half` (in units) centred at unit (x, y).
  Paint Sub(float x, float y, float half) const;
  Paint WithInk(ImU32 c) const;
};

Paint MakePaint(ImDrawList* dl, ImFont* font, ImVec2 min, ImVec2 max, ImU32 tint);

// Colour helpers.
ImU32 Alpha(ImU32 c, float a);           // multiplies the alpha
ImU32 Shade(ImU32 c, float k);           // k < 1 darker, k > 1 lighter (towards white)
ImU32 AlphaOf(ImU32 base, ImU32 alpha);  // base's colour with the alpha of `alpha`
bool IsNeutral(ImU32 c);                 // white or grey: no hue of its own
bool IsDark(ImU32 c);

// A rounded rectangle with a soft drop shadow, a lighter top half and a thin rim.
void RaisedRect(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 col, float radius,
                ImDrawFlags corners = 0);
void SoftShadow(ImDrawList* dl, ImVec2 min, ImVec2 max, float radius, float depth);
// A chunky phone-game button: a darker lip under the face, so it looks pressable.
void PushButton(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 col, float radius);
// A filled disc with shadow and a lighter upper crescent.
void RaisedDisc(ImDrawList* dl, ImVec2 c, float r, ImU32 col);

// Text centred on unit point (x, y), `size` in units; skipped without a font.
void Label(const Paint& p, const char* text, float x, float y, float size, ImU32 col);
// A polyline through unit points.
void Stroke(const Paint& p, const ImVec2* pts, int n, float width, bool closed = false);
void Line(const Paint& p, float x0, float y0, float x1, float y1, float width);

// Glyph pieces used by several sprites (drawn in p.ink).
void CarSide(const Paint& p, ImU32 body, ImU32 glass, ImU32 tyre);
void Bolt(const Paint& p);
void Check(const Paint& p);
void Padlock(const Paint& p);
void Chevron(const Paint& p, float dx, float width);  // dx -1 points left, 1 right
void Coin(const Paint& p);
void GearWheel(const Paint& p, ImU32 col, ImU32 hole, int teeth);
void Person(const Paint& p);

}  // namespace zv::sprite

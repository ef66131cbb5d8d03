// Pictograms: flat glyphs drawn in the paint's ink (white on tiles, the tint when bare).
#include <algorithm>
#include <cmath>

#include "platform/ui/ui_sprite_art.h"

namespace zv::sprite {

namespace {

constexpr float kPi = 3.14159265f;
const ImU32 kHoleInk = IM_COL32(0, 0, 0, 90);  // a darker part inside a glyph, on any ground

// The walls start at 0.12, a little above the eaves at 0.08, so roof and walls overlap and no seam
// shows. Moving either edge must keep that overlap.
void House(const Paint& p) {
  const ImVec2 roof[] = {p.P(-0.82f, 0.08f), p.P(0, 0.76f), p.P(0.82f, 0.08f)};
  p.dl->AddConvexPolyFilled(roof, 3, p.ink);
  p.dl->AddRectFilled(p.P(-0.6f, 0.12f), p.P(0.6f, -0.7f), p.ink, p.L(0.06f));
  p.dl->AddRectFilled(p.P(-0.38f, -0.06f), p.P(0.38f, -0.7f), kHoleInk);
  for (int i = 0; i < 3; ++i) {
    const float y = -0.14f - 0.17f * static_cast<float>(i);
    p.dl->AddLine(p.P(-0.38f, y), p.P(0.38f, y), p.ink, p.L(0.06f));
  }
}

// ImGui measures arc angles clockwise from the right, so pi to two pi is the upper half of the
// circle. The handle's ends lie at 0.28, just under the bag's top edge at 0.3, and the body
// painted afterwards covers them.
void Bag(const Paint& p) {
  p.dl->PathArcTo(p.P(0, 0.28f), p.L(0.28f), kPi, 2 * kPi, 16);
  p.dl->PathStroke(p.ink, 0, p.L(0.12f));
  const ImVec2 body[] = {p.P(-0.58f, 0.3f), p.P(0.58f, 0.3f), p.P(0.68f, -0.72f),
                         p.P(-0.68f, -0.72f)};
  p.dl->AddConvexPolyFilled(body, 4, p.ink);
  p.dl->AddCircleFilled(p.P(-0.28f, 0.12f), p.L(0.07f), kHoleInk, 10);
  p.dl->AddCircleFilled(p.P(0.28f, 0.12f), p.L(0.07f), kHoleInk, 10);
}

// A hole colour of 0 makes GearWheel skip its centre disc, so whatever lies beneath shows through
// the middle.
void Cog(const Paint& p) { GearWheel(p, p.ink, 0, 8); }

void Wrench(const Paint& p) {
  Line(p, -0.55f, -0.55f, 0.12f, 0.12f, 0.26f);
  const float gap = 0.55f, toward = -kPi * 0.25f;  // the jaw opens to the top right
  // The arc leaves out 0.55 radians on either side of the jaw's direction, an opening of 1.1
  // radians or about 63 degrees. A larger gap opens the jaw wider.
  p.dl->PathArcTo(p.P(0.3f, 0.3f), p.L(0.3f), toward + gap, toward + 2 * kPi - gap, 20);
  p.dl->PathStroke(p.ink, 0, p.L(0.22f));
}

void Upgrades(const Paint& p) {
  // These points stay in glyph units because Stroke passes each one through p.P itself; converting
  // them here would apply it twice.
  const ImVec2 top[] = {{-0.5f, 0.02f}, {0, 0.5f}, {0.5f, 0.02f}};
  const ImVec2 low[] = {{-0.5f, -0.45f}, {0, 0.03f}, {0.5f, -0.45f}};
  Stroke(p, top, 3, 0.2f);
  Stroke(p, low, 3, 0.2f);
}

void SteeringWheel(const Paint& p) {
  p.dl->AddCircle(p.c, p.L(0.64f), p.ink, 36, p.L(0.16f));
  p.dl->AddCircleFilled(p.c, p.L(0.18f), p.ink, 16);
  p.dl->AddLine(p.P(-0.62f, 0.05f), p.P(0.62f, 0.05f), p.ink, p.L(0.14f));
  p.dl->AddLine(p.c, p.P(0, -0.62f), p.ink, p.L(0.14f));
}

void Engine(const Paint& p) {
  p.dl->AddRectFilled(p.P(-0.42f, 0.28f), p.P(0.46f, -0.5f), p.ink, p.L(0.06f));
  p.dl->AddRectFilled(p.P(-0.26f, 0.46f), p.P(0.3f, 0.28f), p.ink);
  p.dl->AddRectFilled(p.P(-0.12f, 0.62f), p.P(0.16f, 0.46f), p.ink);
  p.dl->AddRectFilled(p.P(-0.72f, 0.12f), p.P(-0.42f, -0.3f), p.ink);
  p.dl->AddRectFilled(p.P(-0.84f, 0.24f), p.P(-0.72f, -0.42f), p.ink, p.L(0.03f));
  p.dl->AddRectFilled(p.P(0.46f, 0.08f), p.P(0.7f, -0.22f), p.ink);
  p.dl->AddCircleFilled(p.P(0.02f, -0.11f), p.L(0.2f), kHoleInk, 16);
}

void Speedometer(const Paint& p) {
  const ImVec2 c = p.P(0, -0.1f);
  // The dial sweeps 1.4 pi, about 252 degrees, from lower left over the top to lower right, and
  // stays open at the bottom.
  p.dl->PathArcTo(c, p.L(0.68f), kPi * 0.8f, kPi * 2.2f, 32);
  p.dl->PathStroke(p.ink, 0, p.L(0.14f));
  for (int i = 0; i <= 4; ++i) {
    // The five ticks stop 0.05 pi short of each end of the dial. For i = 2 the angle is 1.5 pi,
    // which points straight up because screen y grows downwards.
    const float a = kPi * (0.85f + 1.3f * static_cast<float>(i) / 4.0f);
    const ImVec2 d{std::cos(a), std::sin(a)};
    p.dl->AddLine({c.x + d.x * p.L(0.38f), c.y + d.y * p.L(0.38f)},
                  {c.x + d.x * p.L(0.5f), c.y + d.y * p.L(0.5f)}, p.ink, p.L(0.08f));
  }
  const float needle = kPi * 1.72f;
  p.dl->AddLine(c, {c.x + std::cos(needle) * p.L(0.5f), c.y + std::sin(needle) * p.L(0.5f)}, p.ink,
                p.L(0.11f));
  p.dl->AddCircleFilled(c, p.L(0.13f), p.ink, 14);
}

void Video(const Paint& p) {
  p.dl->AddRect(p.P(-0.7f, 0.48f), p.P(0.7f, -0.48f), p.ink, p.L(0.16f), 0, p.L(0.11f));
  const ImVec2 play[] = {p.P(-0.16f, 0.24f), p.P(0.28f, 0), p.P(-0.16f, -0.24f)};
  p.dl->AddConvexPolyFilled(play, 3, p.ink);
}

void Camera(const Paint& p) {
  p.dl->AddRectFilled(p.P(-0.26f, 0.46f), p.P(0.22f, 0.26f), p.ink, p.L(0.06f));
  p.dl->AddRectFilled(p.P(-0.7f, 0.32f), p.P(0.7f, -0.5f), p.ink, p.L(0.14f));
  // The order makes the lens: a dark disc of 0.32, then an ink disc of 0.18 on top, leaving a dark
  // ring 0.14 wide.
  p.dl->AddCircleFilled(p.P(0, -0.08f), p.L(0.32f), kHoleInk, 20);
  p.dl->AddCircleFilled(p.P(0, -0.08f), p.L(0.18f), p.ink, 16);
}

void Door(const Paint& p) {
  const ImVec2 door[] = {p.P(-0.46f, 0.6f), p.P(0.16f, 0.6f), p.P(0.52f, 0.16f), p.P(0.52f, -0.62f),
                         p.P(-0.46f, -0.62f)};
  p.dl->AddConvexPolyFilled(door, 5, p.ink);
  const ImVec2 glass[] = {p.P(-0.32f, 0.46f), p.P(0.1f, 0.46f), p.P(0.34f, 0.16f),
                          p.P(-0.32f, 0.16f)};
  p.dl->AddConvexPolyFilled(glass, 4, kHoleInk);
  p.dl->AddLine(p.P(0.12f, -0.06f), p.P(0.36f, -0.06f), kHoleInk, p.L(0.09f));
}

void Exit(const Paint& p) {
  p.dl->AddRect(p.P(-0.62f, 0.62f), p.P(0.08f, -0.62f), p.ink, p.L(0.06f), 0, p.L(0.12f));
  Line(p, -0.2f, 0, 0.5f, 0, 0.14f);
  const ImVec2 head[] = {p.P(0.78f, 0), p.P(0.44f, 0.3f), p.P(0.44f, -0.3f)};
  p.dl->AddConvexPolyFilled(head, 3, p.ink);
}

void WheelGlyph(const Paint& p) {
  p.dl->AddCircle(p.c, p.L(0.62f), p.ink, 36, p.L(0.2f));
  p.dl->AddCircleFilled(p.c, p.L(0.16f), p.ink, 14);
  for (int i = 0; i < 5; ++i) {
    // Subtracting a quarter turn puts the first spoke straight up; the others follow 72 degrees
    // apart. They end at 0.55, inside the rim, which covers 0.52 to 0.72.
    const float a = 2 * kPi * static_cast<float>(i) / 5 - kPi * 0.5f;
    p.dl->AddLine(p.c, {p.c.x + std::cos(a) * p.L(0.55f), p.c.y + std::sin(a) * p.L(0.55f)}, p.ink,
                  p.L(0.1f));
  }
}

void Drop(const Paint& p) {
  p.dl->AddCircleFilled(p.P(0, -0.22f), p.L(0.46f), p.ink, 28);
  // The tip's base meets the circle's edge: 0.2 above its centre, a circle of radius 0.46 reaches
  // about 0.414 to each side, and the base corners sit at 0.41. Changing the circle means working
  // these points out again.
  const ImVec2 tip[] = {p.P(-0.41f, -0.02f), p.P(0, 0.74f), p.P(0.41f, -0.02f)};
  p.dl->AddConvexPolyFilled(tip, 3, p.ink);
  p.dl->PathArcTo(p.P(0, -0.22f), p.L(0.3f), kPi * 0.55f, kPi * 0.95f, 8);
  p.dl->PathStroke(kHoleInk, 0, p.L(0.08f));
}

void Glass(const Paint& p) {
  const ImVec2 win[] = {p.P(-0.7f, -0.42f), p.P(-0.36f, 0.42f), p.P(0.5f, 0.42f),
                        p.P(0.74f, -0.42f)};
  p.dl->AddConvexPolyFilled(win, 4, Alpha(p.ink, 0.4f));
  const ImVec2 dark[] = {p.P(-0.7f, -0.42f), p.P(-0.36f, 0.42f), p.P(0.08f, 0.42f),
                         p.P(0.02f, -0.42f)};
  p.dl->AddConvexPolyFilled(dark, 4, p.ink);
  for (int i = 0; i < 4; ++i) p.dl->PathLineTo(win[i]);
  p.dl->PathStroke(p.ink, ImDrawFlags_Closed, p.L(0.1f));
}

void Spring(const Paint& p) {
  Line(p, -0.42f, 0.68f, 0.42f, 0.68f, 0.14f);
  Line(p, -0.42f, -0.68f, 0.42f, -0.68f, 0.14f);
  ImVec2 pts[9];
  for (int i = 0; i < 9; ++i) {
    // The two ends sit on the middle line and the seven points between swing left for odd i and
    // right for even i. Each step goes down 0.15, from 0.6 to -0.6.
    pts[i] = {i == 0 || i == 8 ? 0.0f : (i % 2 ? -0.34f : 0.34f),
              0.6f - 1.2f * static_cast<float>(i) / 8};
  }
  Stroke(p, pts, 9, 0.11f);
}

void Wing(const Paint& p) {
  p.dl->AddRectFilled(p.P(-0.76f, 0.4f), p.P(0.76f, 0.18f), p.ink, p.L(0.08f));
  p.dl->AddRectFilled(p.P(-0.46f, 0.2f), p.P(-0.32f, -0.26f), p.ink);
  p.dl->AddRectFilled(p.P(0.32f, 0.2f), p.P(0.46f, -0.26f), p.ink);
  p.dl->AddRectFilled(p.P(-0.8f, -0.26f), p.P(0.8f, -0.44f), p.ink, p.L(0.08f));
}

void Bell(const Paint& p) {
  p.dl->PathArcTo(p.P(0, 0.16f), p.L(0.4f), kPi, 2 * kPi, 16);
  // The fill closes the half circle along its flat side at 0.16. The skirt starts at 0.17 with the
  // same half width of 0.4, so the two overlap by a hair instead of showing a gap.
  p.dl->PathFillConvex(p.ink);
  const ImVec2 skirt[] = {p.P(-0.4f, 0.17f), p.P(0.4f, 0.17f), p.P(0.58f, -0.42f),
                          p.P(-0.58f, -0.42f)};
  p.dl->AddConvexPolyFilled(skirt, 4, p.ink);
  p.dl->AddCircleFilled(p.P(0, -0.58f), p.L(0.14f), p.ink, 12);
  p.dl->AddCircleFilled(p.P(0, 0.62f), p.L(0.08f), p.ink, 10);
}

// The bars rise to the right, with tops at -0.2, 0.2 and 0.6. The first `lit` of them get full ink
// and the rest 30 percent of its alpha, so 1 lights just the shortest and 0 dims all three.
void Bars(const Paint& p, int lit) {
  for (int i = 0; i < 3; ++i) {
    const float x = -0.55f + 0.4f * static_cast<float>(i),
                top = -0.2f + 0.4f * static_cast<float>(i);
    p.dl->AddRectFilled(p.P(x, top), p.P(x + 0.28f, -0.62f), i < lit ? p.ink : Alpha(p.ink, 0.3f),
                        p.L(0.06f));
  }
}
void High(const Paint& p) { Bars(p, 3); }
void Low(const Paint& p) { Bars(p, 1); }

void FindCar(const Paint& p) {
  // Glass 0 leaves out windows and hubs, so the car is a one-colour silhouette, shrunk and moved
  // up and left to make room for the magnifier.
  CarSide(p.Sub(-0.12f, 0.12f, 0.78f), p.ink, 0, p.ink);
  p.dl->AddCircleFilled(p.P(0.32f, -0.3f), p.L(0.26f), Alpha(IM_COL32(0, 0, 0, 255), 0.35f), 20);
  p.dl->AddCircle(p.P(0.32f, -0.3f), p.L(0.22f), p.ink, 20, p.L(0.09f));
  Line(p, 0.48f, -0.46f, 0.66f, -0.66f, 0.12f);
}

void HornGlyph(const Paint& p) {
  p.dl->AddRectFilled(p.P(-0.6f, 0.18f), p.P(-0.32f, -0.18f), p.ink, p.L(0.04f));
  const ImVec2 cone[] = {p.P(-0.32f, 0.18f), p.P(0.14f, 0.46f), p.P(0.14f, -0.46f),
                         p.P(-0.32f, -0.18f)};
  p.dl->AddConvexPolyFilled(cone, 4, p.ink);
  for (int i = 1; i <= 2; ++i) {
    p.dl->PathArcTo(p.P(0.14f, 0), p.L(0.16f + 0.18f * static_cast<float>(i)), -0.75f, 0.75f, 10);
    p.dl->PathStroke(p.ink, 0, p.L(0.08f));
  }
}

// (dx, dy) is the pointing direction, y up, with length 1; a longer vector would enlarge the head.
// The base corners lie 0.36 behind the centre and 0.48 to either side of it. For (0, 1) the tip is
// (0, 0.52) and the corners are (-0.48, -0.36) and (0.48, -0.36).
void ArrowHead(const Paint& p, float dx, float dy) {
  const ImVec2 tip = p.P(0.52f * dx, 0.52f * dy);
  const ImVec2 l = p.P(-0.36f * dx - 0.48f * dy, -0.36f * dy + 0.48f * dx);
  const ImVec2 r = p.P(-0.36f * dx + 0.48f * dy, -0.36f * dy - 0.48f * dx);
  p.dl->AddTriangleFilled(tip, l, r, p.ink);
}
void ArrowLeft(const Paint& p) { ArrowHead(p, -1, 0); }
void ArrowRight(const Paint& p) { ArrowHead(p, 1, 0); }
void ArrowUp(const Paint& p) { ArrowHead(p, 0, 1); }
void Back(const Paint& p) { Chevron(p, -1, 0.2f); }

void Jump(const Paint& p) {
  const ImVec2 up[] = {{-0.45f, 0.05f}, {0, 0.5f}, {0.45f, 0.05f}};
  Stroke(p, up, 3, 0.2f);
  Line(p, 0, 0.4f, 0, -0.3f, 0.2f);
  Line(p, -0.5f, -0.6f, 0.5f, -0.6f, 0.14f);
}

void Handbrake(const Paint& p) {
  p.dl->AddCircle(p.c, p.L(0.6f), p.ink, 32, p.L(0.12f));
  // Label draws nothing without a font, and then just the ring remains.
  Label(p, "P", 0, 0.02f, 0.82f, p.ink);
}

void Close(const Paint& p) {
  Line(p, -0.4f, 0.4f, 0.4f, -0.4f, 0.16f);
  Line(p, -0.4f, -0.4f, 0.4f, 0.4f, 0.16f);
}

void Car(const Paint& p) { CarSide(p.Sub(0, 0.05f, 0.82f), p.ink, 0, p.ink); }
void Walking(const Paint& p) { Person(p.Sub(0, 0.05f, 0.85f)); }

// A wide button with its glyph in a square at the left end, leaving the middle to the
// button's own text; a squarish one carries the glyph in its centre.
void GlyphButton(const Paint& p, void (*glyph)(const Paint&)) {
  PushButton(p.dl, p.min, p.max, p.tint, p.h() * 0.3f);
  // Must match the lip in PushButton: the glyph is centred on the button's face, above the lip,
  // and a different value here would push it off centre.
  const float lip = std::clamp(p.h() * 0.07f, 2.0f, 9.0f);
  const ImVec2 max{p.max.x, p.max.y - lip};
  const bool wide = p.w() > p.h() * 1.5f;
  const float side = (max.y - p.min.y) * 0.62f;
  // With p.w() 200 and p.h() 100 the lip is 7 and the face 93 high, so the glyph's square has a
  // side of about 58 and its centre lies 46.5 + 4 = 50.5 from the left edge. With p.w() 120, which
  // is not above 150, the glyph uses the centre instead.
  const float cx = wide ? p.min.x + (max.y - p.min.y) * 0.5f + p.w() * 0.02f : p.c.x;
  const float cy = (p.min.y + max.y) * 0.5f;
  // MakePaint sets the ink to white, so the glyph is white whatever ink the caller's paint
  // carried.
  Paint g = MakePaint(p.dl, p.font, {cx - side * 0.5f, cy - side * 0.5f},
                      {cx + side * 0.5f, cy + side * 0.5f}, p.tint);
  glyph(g);
}
void GetIn(const Paint& p) { GlyphButton(p, SteeringWheel); }
void GetOut(const Paint& p) { GlyphButton(p, Exit); }
void OpenClose(const Paint& p) { GlyphButton(p, Door); }

}  // namespace

// Several names share one drawing function, some under a different look, such as "garage" as a
// tile and "house" as a bare glyph. The table is static, so the returned span stays valid after
// the call, and its length follows the array when a row is added. The rows that use GlyphButton
// are panels because it paints a whole button across the rectangle.
std::span<const Art> IconArt() {
  static const Art kArt[] = {
      {"icon_garage", Look::kGlyph, House},
      {"garage", Look::kTile, House},
      {"house", Look::kGlyph, House},
      {"icon_shop", Look::kGlyph, Bag},
      {"icon_gear", Look::kGlyph, Cog},
      {"settings", Look::kTile, Cog},
      {"icon_tuning", Look::kGlyph, Wrench},
      {"icon_upgrades", Look::kGlyph, Upgrades},
      {"icon_to_game", Look::kGlyph, SteeringWheel},
      {"drive", Look::kGlyph, SteeringWheel},
      {"control", Look::kGlyph, SteeringWheel},
      {"icon_engine", Look::kGlyph, Engine},
      {"power", Look::kGlyph, Engine},
      {"icon_speedometer", Look::kGlyph, Speedometer},
      {"speed", Look::kGlyph, Speedometer},
      {"icon_video", Look::kGlyph, Video},
      {"camera", Look::kTile, Camera},
      {"door_open", Look::kGlyph, Door},
      {"exit", Look::kGlyph, Exit},
      {"back", Look::kGlyph, Back},
      {"tab_wheels", Look::kGlyph, WheelGlyph},
      {"tab_paint", Look::kGlyph, Drop},
      {"tab_tint", Look::kGlyph, Glass},
      {"tint", Look::kGlyph, Glass},
      {"tab_suspension", Look::kGlyph, Spring},
      {"suspension", Look::kGlyph, Spring},
      {"tab_spoiler", Look::kGlyph, Wing},
      {"spoiler", Look::kTile, Wing},
      {"part_spoiler", Look::kTile, Wing},
      {"notification", Look::kGlyph, Bell},
      {"high", Look::kGlyph, High},
      {"low", Look::kGlyph, Low},
      {"corner_ok", Look::kDisc, Check},
      {"selected", Look::kDisc, Check},
      {"corner_lock", Look::kDisc, Padlock},
      {"lock", Look::kDisc, Padlock},
      {"find_car", Look::kTile, FindCar},
      {"horn", Look::kDisc, HornGlyph},
      {"arrow_left", Look::kTile, ArrowLeft},
      {"arrow_right", Look::kTile, ArrowRight},
      {"arrow_up", Look::kTile, ArrowUp},
      {"jump", Look::kDisc, Jump},
      {"handbrake", Look::kDisc, Handbrake},
      {"boost", Look::kDisc, Bolt},
      {"nitro", Look::kDisc, Bolt},
      {"close", Look::kTile, Close},
      {"car", Look::kGlyph, Car},
      {"get_in", Look::kPanel, GetIn},
      {"get_out", Look::kPanel, GetOut},
      {"open_close", Look::kPanel, OpenClose},
      {"walking", Look::kGlyph, Walking},
      {"agent", Look::kGlyph, Walking},
  };
  return kArt;
}

}  // namespace zv::sprite

// Pictures in their own colours: money, gold parts, packs, avatars, flags and the tuning
// parts (wheel sets, spoilers, glass tints, ride heights, paint swatches).
#include <algorithm>
#include <cmath>

#include "platform/ui/ui_sprite_art.h"

namespace zv::sprite {

namespace {

// Draws small illustrations that mostly ignore the tint and use fixed colours; only the avatar's
// ground and the paint swatch take it. PictureArt maps sprite names to the functions, while
// DrawSprite calls WheelPicture and WingPicture directly for parts the game has registered. Shapes
// are placed in unit coordinates with y up and nested through Paint::Sub, so one car drawing
// serves the glass, ride height, swatch and wing pictures. Each picture is built back to front, so
// the order of the draw calls decides what covers what.
constexpr float kPi = 3.14159265f;
constexpr ImU32 kTyre = IM_COL32(30, 32, 38, 255);
constexpr ImU32 kBody = IM_COL32(196, 204, 216, 255);
constexpr ImU32 kGlass = IM_COL32(70, 100, 140, 255);

void Sparkle(const Paint& p, float x, float y, float size) {
  // Even entries are the four tips at distance size, odd entries the notches at a quarter of it.
  // The outline is concave, so it cannot be filled as one convex polygon.
  const ImVec2 star[] = {p.P(x, y + size), p.P(x + size * 0.25f, y + size * 0.25f),
                         p.P(x + size, y), p.P(x + size * 0.25f, y - size * 0.25f),
                         p.P(x, y - size), p.P(x - size * 0.25f, y - size * 0.25f),
                         p.P(x - size, y), p.P(x - size * 0.25f, y + size * 0.25f)};
  for (int i = 0; i < 8; i += 2) {
    p.dl->AddTriangleFilled(star[i], star[(i + 1) % 8], p.P(x, y), kWhite);
    // Adding 7 modulo 8 steps one point back with wrap-around: tip 0 pairs with notches 1 and 7,
    // tip 6 with 7 and 5.
    p.dl->AddTriangleFilled(star[i], star[(i + 7) % 8], p.P(x, y), kWhite);
  }
}

void Money(const Paint& p) { Coin(p); }

void GoldPart(const Paint& p) {
  // The darker gear, slightly lower and with the same eight teeth, shows below the bright one as
  // its thickness.
  GearWheel(p.Sub(0, -0.05f, 0.98f), kGoldDark, 0, 8);
  GearWheel(p, kGold, kGoldDark, 8);
  // ImGui angles grow clockwise on screen from the right, so 1.1 to 1.45 pi is an arc at the upper
  // left. The path only collects points until PathStroke draws and clears it.
  p.dl->PathArcTo(p.c, p.L(0.5f), kPi * 1.1f, kPi * 1.45f, 8);
  p.dl->PathStroke(kGoldLight, 0, p.L(0.1f));
}

void GoldPartBig(const Paint& p) {
  // The gear is shrunk and lowered a little to free the corners for the sparkles.
  GoldPart(p.Sub(0, -0.04f, 0.86f));
  Sparkle(p, 0.62f, 0.62f, 0.2f);
  Sparkle(p, -0.66f, -0.5f, 0.13f);
}

void MoneyStack(const Paint& p) {
  const ImU32 note = IM_COL32(84, 186, 96, 255);
  // P has y up while ImGui wants the upper left corner first, so the larger y goes into the first
  // point, here and in the other rectangles. This darker note lies behind the next one.
  p.dl->AddRectFilled(p.P(-0.86f, 0.5f), p.P(0.78f, -0.2f), Shade(note, 0.7f), p.L(0.08f));
  p.dl->AddRectFilled(p.P(-0.8f, 0.62f), p.P(0.84f, -0.08f), note, p.L(0.08f));
  p.dl->AddRect(p.P(-0.7f, 0.52f), p.P(0.74f, 0.02f), IM_COL32(255, 255, 255, 110), p.L(0.05f), 0,
                p.L(0.04f));
  p.dl->AddCircleFilled(p.P(0.02f, 0.27f), p.L(0.16f), Shade(note, 0.75f), 16);
  Coin(p.Sub(-0.42f, -0.42f, 0.44f));
  Coin(p.Sub(0.4f, -0.46f, 0.44f));
  // The middle coin comes last because it overlaps both outer ones.
  Coin(p.Sub(0, -0.16f, 0.48f));
}

void SecretPack(const Paint& p) {
  const ImU32 box = IM_COL32(150, 84, 230, 255), lid = IM_COL32(176, 116, 250, 255);
  p.dl->AddRectFilled(p.P(-0.62f, 0.12f), p.P(0.62f, -0.76f), box, p.L(0.08f));
  p.dl->AddRectFilled(p.P(-0.74f, 0.36f), p.P(0.74f, 0.08f), lid, p.L(0.08f));
  p.dl->AddRectFilled(p.P(-0.13f, 0.36f), p.P(0.13f, -0.76f), kGold);
  // The factor dx mirrors one bow loop to the other side; the knot drawn afterwards covers the
  // point where they meet.
  for (float dx : {-1.0f, 1.0f}) {
    const ImVec2 loop[] = {p.P(0, 0.38f), p.P(0.42f * dx, 0.72f), p.P(0.5f * dx, 0.42f)};
    p.dl->AddConvexPolyFilled(loop, 3, kGold);
  }
  p.dl->AddCircleFilled(p.P(0, 0.4f), p.L(0.1f), kGoldDark, 12);
  // Sits left of the ribbon, and is left out when the paint has no font.
  Label(p, "?", -0.38f, -0.32f, 0.62f, kWhite);
  Sparkle(p, 0.7f, 0.7f, 0.16f);
}

void NitroBottle(const Paint& p) {
  const ImU32 blue = IM_COL32(40, 140, 255, 255);
  p.dl->AddRectFilled(p.P(-0.24f, 0.82f), p.P(0.24f, 0.68f), IM_COL32(90, 96, 110, 255),
                      p.L(0.04f));
  p.dl->AddRectFilled(p.P(-0.12f, 0.7f), p.P(0.12f, 0.5f), IM_COL32(170, 176, 188, 255));
  // Body, neck and cap overlap slightly (0.54 over 0.5, 0.7 over 0.68) so that no gap opens
  // between them.
  p.dl->AddRectFilled(p.P(-0.36f, 0.54f), p.P(0.36f, -0.84f), blue, p.L(0.3f));
  p.dl->AddRectFilled(p.P(-0.26f, 0.4f), p.P(-0.14f, -0.7f), IM_COL32(255, 255, 255, 70),
                      p.L(0.06f));
  Bolt(p.Sub(0.02f, -0.18f, 0.42f));
}

void Avatar(const Paint& p, bool woman) {
  // White or grey carries no colour choice, so the disc falls back to blue; a tint with a hue is
  // used as it is.
  const ImU32 ground = IsNeutral(p.tint) ? IM_COL32(64, 150, 240, 255) : p.tint;
  RaisedDisc(p.dl, p.c, p.s, ground);
  const Paint in = p.Sub(0, -0.05f, 0.82f);
  // The hair must be drawn before Person so that it stays behind the head.
  if (woman) in.dl->AddCircleFilled(in.P(0, 0.26f), in.L(0.42f), IM_COL32(90, 60, 40, 255), 24);
  Person(in);
  // At s = 100 the ring is 8 thick around radius 96, so it ends flush with the disc's edge. Small
  // avatars keep at least 2 pixels.
  p.dl->AddCircle(p.c, p.s * 0.96f, kWhite, 40, std::max(2.0f, p.s * 0.08f));
}
void AvatarMan(const Paint& p) { Avatar(p, false); }
void AvatarWoman(const Paint& p) { Avatar(p, true); }

void FlagShadow(const Paint& p, ImVec2 min, ImVec2 max, float r) {
  SoftShadow(p.dl, min, max, r, 4);
}

void Russian(const Paint& p) {
  const ImVec2 min = p.P(-0.9f, 0.6f), max = p.P(0.9f, -0.6f);
  // The flag is 1.2 units high, so at s = 50 it measures 60 pixels and each stripe 20. Only the
  // outer stripes are rounded, and only on their outer corners; the middle one must stay square to
  // meet them without notches.
  const float r = p.L(0.14f), third = (max.y - min.y) / 3;
  FlagShadow(p, min, max, r);
  p.dl->AddRectFilled(min, {max.x, min.y + third}, IM_COL32(250, 250, 250, 255), r,
                      ImDrawFlags_RoundCornersTop);
  p.dl->AddRectFilled({min.x, min.y + third}, {max.x, min.y + 2 * third},
                      IM_COL32(0, 82, 180, 255));
  p.dl->AddRectFilled({min.x, min.y + 2 * third}, max, IM_COL32(214, 40, 40, 255), r,
                      ImDrawFlags_RoundCornersBottom);
}

void English(const Paint& p) {
  const ImVec2 min = p.P(-0.9f, 0.6f), max = p.P(0.9f, -0.6f);
  const float r = p.L(0.14f);
  FlagShadow(p, min, max, r);
  p.dl->AddRectFilled(min, max, IM_COL32(250, 250, 250, 255), r);
  const ImU32 red = IM_COL32(206, 17, 36, 255);
  // The bars reach the edges only near their middles, well clear of the rounded corners, so they
  // can stay square.
  p.dl->AddRectFilled(p.P(-0.9f, 0.12f), p.P(0.9f, -0.12f), red);
  p.dl->AddRectFilled(p.P(-0.14f, 0.6f), p.P(0.14f, -0.6f), red);
}

// The car from the side, rear to the left, standing on the ground; `lift` raises the body.
void CarPicture(const Paint& p, ImU32 body, ImU32 glass, float lift = 0) {
  // Drawn from p rather than from the raised paint, so the ground stays put whatever the lift.
  p.dl->AddRectFilled(p.P(-0.92f, -0.58f), p.P(0.92f, -0.64f), IM_COL32(0, 0, 0, 60), p.L(0.03f));
  const Paint raised = p.Sub(0, lift, 1);
  // The tyre colour 0 is fully transparent; the wheels are drawn below from p, so they do not move
  // with the body.
  CarSide(raised, body, glass, 0);
  for (float x : {-0.46f, 0.48f}) {
    // The wheel's lowest point is -0.36 - 0.22 = -0.58, exactly the top of the ground strip.
    // Changing the radius or the centre means moving the other to keep the car standing.
    p.dl->AddCircleFilled(p.P(x, -0.36f), p.L(0.22f), kTyre, 20);
    p.dl->AddCircleFilled(p.P(x, -0.36f), p.L(0.1f), IM_COL32(180, 186, 198, 255), 12);
  }
  p.dl->AddLine(raised.P(-0.7f, -0.04f), raised.P(0.7f, -0.04f), IM_COL32(255, 255, 255, 70),
                p.L(0.04f));
}

// Uses WheelShape's default values, so the generic wheel shares its drawing with the registered
// ones.
void PlainWheel(const Paint& p) { WheelPicture(p, WheelShape{}); }

void SpoilerNone(const Paint& p) { CarPicture(p.Sub(0, 0, 0.96f), kBody, kGlass); }

void Tint0(const Paint& p) { CarPicture(p.Sub(0, 0, 0.96f), kBody, IM_COL32(176, 220, 248, 255)); }
void Tint50(const Paint& p) { CarPicture(p.Sub(0, 0, 0.96f), kBody, IM_COL32(80, 108, 140, 255)); }
void Tint90(const Paint& p) { CarPicture(p.Sub(0, 0, 0.96f), kBody, IM_COL32(18, 22, 30, 255)); }

// The ride height: the body raised or lowered over wheels that stay on the ground, with
// an arrow at the top left (the top right carries the tile's marks).
void Height(const Paint& p, float lift, float arrow) {
  // The lift is measured in the shrunken car's units: 0.14 moves the body by about 0.12 of p's.
  CarPicture(p.Sub(0, -0.1f, 0.88f), kBody, kGlass, lift);
  if (arrow == 0) return;
  const Paint a = p.Sub(-0.7f, 0.6f, 0.3f);
  // The sign of arrow mirrors the shape vertically: 1 puts the tip at 0.9, -1 at -0.9. The shaft
  // begins at 0.2, inside the head, so the two join without a gap.
  const ImVec2 head[] = {a.P(0, 0.9f * arrow), a.P(0.7f, 0.1f * arrow), a.P(-0.7f, 0.1f * arrow)};
  p.dl->AddConvexPolyFilled(head, 3, kGreen);
  p.dl->AddRectFilled(a.P(-0.28f, 0.2f * arrow), a.P(0.28f, -0.8f * arrow), kGreen);
}
void SuspensionNeutral(const Paint& p) { Height(p, 0, 0); }
void SuspensionDown(const Paint& p) { Height(p, -0.1f, -1); }
void SuspensionUp(const Paint& p) { Height(p, 0.14f, 1); }

// The car in the swatch's colour (the tile's tint), so the choice shows as it will look.
void PaintSwatch(const Paint& p) {
  // Alpha multiplies, so the factor 255 lifts even an alpha of 1 to 255 and a faint tint still
  // gives a solid body. An alpha of 0 stays 0.
  CarPicture(p.Sub(0, 0, 0.96f), Alpha(p.tint, 255.0f), IM_COL32(40, 52, 70, 255));
}

void Rainbow(const Paint& p) {
  const ImU32 colours[] = {IM_COL32(240, 60, 60, 255),  IM_COL32(255, 160, 30, 255),
                           IM_COL32(250, 220, 40, 255), IM_COL32(70, 200, 90, 255),
                           IM_COL32(50, 140, 240, 255), IM_COL32(160, 90, 230, 255)};
  const ImVec2 c = p.P(0, -0.02f);
  p.dl->AddCircleFilled({c.x, c.y + p.L(0.06f)}, p.L(0.8f), IM_COL32(0, 0, 0, 60), 40);
  for (int i = 0; i < 6; ++i) {
    // Sectors of 60 degrees run clockwise from the top: the first spans -90 to -30 degrees. The
    // count 6 here and in the loop must match the colour list.
    const float a0 = 2 * kPi * static_cast<float>(i) / 6 - kPi * 0.5f;
    // Starting the path at the centre makes each arc a pie slice. It stays convex because it is
    // under 180 degrees, and PathFillConvex empties the path for the next one.
    p.dl->PathLineTo(c);
    p.dl->PathArcTo(c, p.L(0.8f), a0, a0 + 2 * kPi / 6, 10);
    p.dl->PathFillConvex(colours[i]);
  }
  p.dl->AddCircleFilled(c, p.L(0.36f), IM_COL32(255, 255, 255, 235), 24);
  Label(p, "?", 0, -0.02f, 0.56f, IM_COL32(40, 44, 56, 255));
}

}  // namespace

ImU32 ToImColor(const Color& c) {
  auto channel = [](float v) {
    // Clamping comes before scaling so that a value outside 0 to 1 cannot spill into a
    // neighbouring channel of the packed colour. Rounding turns 0.5 into 128 instead of 127.
    return static_cast<ImU32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

void WheelPicture(const Paint& p, const WheelShape& shape) {
  ImDrawList* dl = p.dl;
  const ImU32 rim = ToImColor(shape.rim);
  dl->AddCircleFilled(p.P(0, -0.06f), p.L(0.9f), IM_COL32(0, 0, 0, 60), 40);
  dl->AddCircleFilled(p.c, p.L(0.9f), kTyre, 40);
  dl->AddCircle(p.c, p.L(0.78f), IM_COL32(60, 64, 74, 255), 40, p.L(0.05f));
  dl->AddCircleFilled(p.c, p.L(0.62f), rim, 36);
  // A spoke count of zero or less is treated as a disc, which also keeps it out of the divisions
  // by shape.spokes below.
  const bool disc = shape.style == WheelShape::Spokes::kDisc || shape.spokes <= 0;
  if (disc) {
    for (int i = 0; i < 6; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / 6;
      dl->AddCircleFilled({p.c.x + std::cos(a) * p.L(0.36f), p.c.y + std::sin(a) * p.L(0.36f)},
                          p.L(0.08f), Shade(rim, 0.45f), 10);
    }
  } else {
    // The dark well leaves a rim ring from 0.52 to 0.62. Spokes reach 0.53, so they run just into
    // the ring and look attached.
    dl->AddCircleFilled(p.c, p.L(0.52f), Shade(rim, 0.45f), 36);
  }
  for (int i = 0; !disc && i < shape.spokes; ++i) {
    // The first spoke points straight up and the rest follow clockwise; with 5 spokes they stand
    // 72 degrees apart.
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(shape.spokes) - kPi * 0.5f;
    if (shape.style == WheelShape::Spokes::kWide) {
      // Each wedge fills 42 percent of its sector whatever the count: with 5 spokes half is about
      // 15 degrees, so the wedge spans 30 of 72.
      const float half = kPi / static_cast<float>(shape.spokes) * 0.42f;
      const ImVec2 tri[] = {
          p.c,
          {p.c.x + std::cos(a - half) * p.L(0.53f), p.c.y + std::sin(a - half) * p.L(0.53f)},
          {p.c.x + std::cos(a + half) * p.L(0.53f), p.c.y + std::sin(a + half) * p.L(0.53f)}};
      dl->AddConvexPolyFilled(tri, 3, rim);
    } else {
      dl->AddLine(p.c, {p.c.x + std::cos(a) * p.L(0.53f), p.c.y + std::sin(a) * p.L(0.53f)}, rim,
                  p.L(0.09f));
    }
  }
  // The hub comes after the spokes to cover the point where they all meet.
  dl->AddCircleFilled(p.c, p.L(0.17f), Shade(rim, 1.15f), 18);
  dl->AddCircleFilled(p.c, p.L(0.07f), Shade(rim, 0.5f), 10);
  dl->PathArcTo(p.c, p.L(0.58f), kPi * 1.1f, kPi * 1.45f, 10);
  dl->PathStroke(IM_COL32(255, 255, 255, 120), 0, p.L(0.05f));
}

// The car from the side with the wing on its boot (the rear is on the left).
void WingPicture(const Paint& p, const WingShape& shape) {
  // The car is shrunk and moved right to make room behind it: the wing's end plate at -1.0 in car
  // units lands at 0.04 - 0.92 = -0.88 of the sprite.
  const Paint car = p.Sub(0.04f, -0.04f, 0.92f);
  CarPicture(car, kBody, kGlass);
  ImDrawList* dl = p.dl;
  const ImU32 wing = ToImColor(shape.colour);
  // The wing shapes use car's coordinates, so they stay on the boot if the car is moved or
  // resized. The filled outlines must remain convex and their points in order around the edge.
  switch (shape.kind) {
    case WingShape::Kind::kLip: {
      const ImVec2 lip[] = {car.P(-0.84f, 0.08f), car.P(-0.5f, 0.08f), car.P(-0.52f, 0.14f),
                            car.P(-0.88f, 0.22f)};
      dl->AddConvexPolyFilled(lip, 4, wing);
      break;
    }
    case WingShape::Kind::kDucktail: {
      const ImVec2 tail[] = {car.P(-0.82f, 0.1f), car.P(-0.42f, 0.1f), car.P(-0.58f, 0.2f),
                             car.P(-0.86f, 0.26f)};
      dl->AddConvexPolyFilled(tail, 4, wing);
      break;
    }
    case WingShape::Kind::kPostWing:
      for (float x : {-0.72f, -0.56f}) {
        // The posts end at 0.34, inside the blade that spans 0.32 to 0.4, and are drawn first so
        // that it hides their tops.
        dl->AddLine(car.P(x, 0.1f), car.P(x - 0.04f, 0.34f), kTyre, car.L(0.06f));
      }
      dl->AddRectFilled(car.P(-0.96f, 0.4f), car.P(-0.4f, 0.32f), wing, car.L(0.04f));
      dl->AddRectFilled(car.P(-1.0f, 0.46f), car.P(-0.93f, 0.24f), kTyre, car.L(0.02f));
      break;
  }
}

std::span<const Art> PictureArt() {
  // Several names share one function. DrawSprite checks registered part pictures before any table,
  // so a part registered under a name listed here replaces that entry's drawing. The array is
  // static because callers keep using the span and its entries after the return.
  static const Art kArt[] = {
      {"icon_money", Look::kPicture, Money},
      {"coin", Look::kPicture, Money},
      {"money", Look::kPicture, Money},
      {"icon_gold_part", Look::kPicture, GoldPart},
      {"gold_part", Look::kPicture, GoldPart},
      {"icon_gold_part_big", Look::kPicture, GoldPartBig},
      {"icon_money_stack", Look::kPicture, MoneyStack},
      {"icon_secretpack", Look::kPicture, SecretPack},
      {"icon_nitro", Look::kPicture, NitroBottle},
      {"avatar_frame", Look::kPicture, AvatarMan},
      {"avatar", Look::kPicture, AvatarMan},
      {"avatar_man", Look::kPicture, AvatarMan},
      {"avatar_woman", Look::kPicture, AvatarWoman},
      {"english", Look::kPicture, English},
      {"russian", Look::kPicture, Russian},
      {"wheel", Look::kPicture, PlainWheel},
      {"part_wheel", Look::kPicture, PlainWheel},
      {"spoiler_none", Look::kPicture, SpoilerNone},
      {"glass_tint_0", Look::kPicture, Tint0},
      {"glass_tint_50", Look::kPicture, Tint50},
      {"glass_tint_90", Look::kPicture, Tint90},
      {"suspension_neutral", Look::kPicture, SuspensionNeutral},
      {"suspension_down", Look::kPicture, SuspensionDown},
      {"suspension_up", Look::kPicture, SuspensionUp},
      {"paint_swatch", Look::kPicture, PaintSwatch},
      {"paint_swatch_rainbow", Look::kPicture, Rainbow},
  };
  return kArt;
}

}  // namespace zv::sprite

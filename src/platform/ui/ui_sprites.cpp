#include "platform/ui/ui_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/ui/ui_renderer.h"

namespace zv {

namespace {

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 240);
constexpr ImU32 kShade = IM_COL32(0, 0, 0, 70);

struct Box {
  ImVec2 c;
  float s;  // half of the shorter side
  ImVec2 P(float x, float y) const { return {c.x + x * s, c.y - y * s}; }
};

void Tile(ImDrawList* dl, ImVec2 min, ImVec2 max, ImU32 tint, bool round) {
  const float r = std::min(max.x - min.x, max.y - min.y) * (round ? 0.5f : 0.22f);
  dl->AddRectFilled({min.x, min.y + 4}, {max.x, max.y + 4}, kShade, r);
  dl->AddRectFilled(min, max, tint, r);
  dl->AddRect(min, max, IM_COL32(255, 255, 255, 60), r, 0, 2.0f);
}

void Car(ImDrawList* dl, const Box& b, ImU32 col) {
  dl->AddRectFilled(b.P(-0.62f, 0.05f), b.P(0.62f, -0.22f), col, b.s * 0.08f);
  dl->AddQuadFilled(b.P(-0.38f, 0.05f), b.P(-0.22f, 0.3f), b.P(0.25f, 0.3f), b.P(0.42f, 0.05f), col);
  dl->AddCircleFilled(b.P(-0.36f, -0.24f), b.s * 0.13f, col);
  dl->AddCircleFilled(b.P(0.36f, -0.24f), b.s * 0.13f, col);
}

void Horn(ImDrawList* dl, const Box& b) {
  dl->AddRectFilled(b.P(-0.55f, 0.16f), b.P(-0.3f, -0.16f), kWhite);
  dl->AddQuadFilled(b.P(-0.3f, 0.16f), b.P(0.15f, 0.42f), b.P(0.15f, -0.42f), b.P(-0.3f, -0.16f), kWhite);
  for (int i = 1; i <= 2; ++i) {
    dl->PathArcTo(b.P(0.15f, 0), b.s * (0.18f + 0.17f * i), -0.7f, 0.7f, 10);
    dl->PathStroke(kWhite, 0, b.s * 0.07f);
  }
}

void Arrow(ImDrawList* dl, const Box& b, float dx, float dy) {
  const ImVec2 tip = b.P(0.5f * dx, 0.5f * dy);
  const ImVec2 l = b.P(-0.35f * dx - 0.45f * dy, -0.35f * dy + 0.45f * dx);
  const ImVec2 r = b.P(-0.35f * dx + 0.45f * dy, -0.35f * dy - 0.45f * dx);
  dl->AddTriangleFilled(tip, l, r, kWhite);
}

void Wheel(ImDrawList* dl, const Box& b) {
  dl->AddCircleFilled(b.c, b.s * 0.62f, IM_COL32(35, 35, 40, 255), 28);
  dl->AddCircleFilled(b.c, b.s * 0.38f, IM_COL32(200, 205, 215, 255), 24);
  for (int i = 0; i < 5; ++i) {
    const float a = 6.2831853f * i / 5;
    dl->AddLine(b.c, {b.c.x + std::cos(a) * b.s * 0.36f, b.c.y + std::sin(a) * b.s * 0.36f},
                IM_COL32(90, 95, 105, 255), b.s * 0.08f);
  }
  dl->AddCircleFilled(b.c, b.s * 0.09f, IM_COL32(60, 60, 70, 255));
}

void Text(ImDrawList* dl, ImFont* font, const Box& b, const char* text, float size) {
  const float px = b.s * size;
  const ImVec2 ts = font->CalcTextSizeA(px, 1e6f, 0, text);
  dl->AddText(font, px, {b.c.x - ts.x * 0.5f, b.c.y - ts.y * 0.5f}, kWhite, text);
}

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

const char* const kSprites[] = {
    "find_car", "horn", "avatar", "avatar_man", "avatar_woman", "wheel", "part_wheel",
    "spoiler", "part_spoiler", "coin", "gold_part", "pedal_gas", "pedal_brake", "arrow_left",
    "arrow_right", "arrow_up", "handbrake", "boost", "nitro", "jump", "stick_base", "stick_knob",
    "circle", "get_in", "get_out", "garage", "settings", "close", "minimap_frame"};

}  // namespace

bool IsKnownSprite(const char* name) {
  return std::any_of(std::begin(kSprites), std::end(kSprites), [&](const char* s) { return Is(s, name); });
}

bool DrawSprite(ImDrawList* dl, const char* name, ImVec2 min, ImVec2 max, ImU32 tint, ImFont* font) {
  if (!IsKnownSprite(name)) return false;
  const Box b{{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}, std::min(max.x - min.x, max.y - min.y) * 0.5f};
  if (Is(name, "stick_base")) {
    dl->AddCircleFilled(b.c, b.s, tint, 40);
    dl->AddCircle(b.c, b.s - 2, IM_COL32(255, 255, 255, 90), 40, 3);
    for (auto [dx, dy] : {std::pair{0.f, 1.f}, {0.f, -1.f}, {1.f, 0.f}, {-1.f, 0.f}}) {
      const ImVec2 tip = b.P(0.86f * dx, 0.86f * dy);
      const ImVec2 l = b.P(0.7f * dx - 0.1f * dy, 0.7f * dy + 0.1f * dx);
      const ImVec2 r = b.P(0.7f * dx + 0.1f * dy, 0.7f * dy - 0.1f * dx);
      dl->AddTriangleFilled(tip, l, r, IM_COL32(255, 255, 255, 120));
    }
    return true;
  }
  if (Is(name, "stick_knob") || Is(name, "circle")) {
    dl->AddCircleFilled({b.c.x, b.c.y + 3}, b.s, kShade, 32);
    dl->AddCircleFilled(b.c, b.s, tint, 32);
    return true;
  }
  if (Is(name, "minimap_frame")) {
    dl->AddRect(min, max, tint, 18, 0, 6);
    return true;
  }
  if (Is(name, "coin") || Is(name, "gold_part")) {
    dl->AddCircleFilled(b.c, b.s, tint, 32);
    dl->AddCircle(b.c, b.s * 0.72f, IM_COL32(255, 255, 255, 150), 32, b.s * 0.1f);
    return true;
  }
  const bool round = Is(name, "horn") || Is(name, "jump") || Is(name, "boost") || Is(name, "nitro") ||
                     Is(name, "handbrake") || Is(name, "avatar") || Is(name, "avatar_man") ||
                     Is(name, "avatar_woman");
  Tile(dl, min, max, tint, round);
  if (Is(name, "find_car")) {
    const Box car{b.P(-0.12f, 0.08f), b.s * 0.85f};
    Car(dl, car, kWhite);
    dl->AddCircle(b.P(0.3f, -0.28f), b.s * 0.2f, kWhite, 20, b.s * 0.08f);
    dl->AddLine(b.P(0.44f, -0.42f), b.P(0.6f, -0.6f), kWhite, b.s * 0.1f);
  } else if (Is(name, "horn")) {
    Horn(dl, b);
  } else if (Is(name, "avatar") || Is(name, "avatar_man") || Is(name, "avatar_woman")) {
    dl->AddCircleFilled(b.P(0, 0.22f), b.s * 0.26f, kWhite, 24);
    dl->PathArcTo(b.P(0, -0.62f), b.s * 0.55f, 3.14159f, 6.28318f, 20);
    dl->PathFillConvex(kWhite);
  } else if (Is(name, "wheel") || Is(name, "part_wheel")) {
    Wheel(dl, b);
  } else if (Is(name, "spoiler") || Is(name, "part_spoiler")) {
    dl->AddRectFilled(b.P(-0.6f, 0.3f), b.P(0.6f, 0.12f), kWhite, b.s * 0.05f);
    dl->AddRectFilled(b.P(-0.42f, 0.14f), b.P(-0.3f, -0.3f), kWhite);
    dl->AddRectFilled(b.P(0.3f, 0.14f), b.P(0.42f, -0.3f), kWhite);
  } else if (Is(name, "pedal_gas") || Is(name, "pedal_brake")) {
    for (int i = 0; i < 4; ++i) {
      const float y = 0.55f - i * 0.32f;
      dl->AddRectFilled(b.P(-0.45f, y), b.P(0.45f, y - 0.14f), IM_COL32(255, 255, 255, 170), b.s * 0.05f);
    }
  } else if (Is(name, "arrow_left")) {
    Arrow(dl, b, -1, 0);
  } else if (Is(name, "arrow_right")) {
    Arrow(dl, b, 1, 0);
  } else if (Is(name, "arrow_up") || Is(name, "jump")) {
    Arrow(dl, b, 0, 1);
  } else if (Is(name, "handbrake")) {
    Text(dl, font, b, "P", 1.1f);
  } else if (Is(name, "boost") || Is(name, "nitro")) {
    const ImVec2 pts[] = {b.P(0.12f, 0.62f), b.P(-0.32f, -0.05f), b.P(-0.02f, -0.05f),
                          b.P(-0.14f, -0.62f), b.P(0.32f, 0.1f), b.P(0.02f, 0.1f)};
    dl->AddTriangleFilled(pts[0], pts[1], pts[2], kWhite);
    dl->AddTriangleFilled(pts[3], pts[4], pts[5], kWhite);
    dl->AddQuadFilled(pts[1], pts[4], pts[5], pts[2], kWhite);
  } else if (Is(name, "get_in") || Is(name, "get_out")) {
    Car(dl, {b.P(0, 0.05f), b.s * 0.8f}, kWhite);
  } else if (Is(name, "garage")) {
    dl->AddTriangleFilled(b.P(-0.6f, 0.1f), b.P(0, 0.6f), b.P(0.6f, 0.1f), kWhite);
    dl->AddRectFilled(b.P(-0.45f, 0.1f), b.P(0.45f, -0.55f), kWhite);
  } else if (Is(name, "settings")) {
    dl->AddCircle(b.c, b.s * 0.38f, kWhite, 8, b.s * 0.18f);
  } else if (Is(name, "close")) {
    dl->AddLine(b.P(-0.4f, 0.4f), b.P(0.4f, -0.4f), kWhite, b.s * 0.14f);
    dl->AddLine(b.P(-0.4f, -0.4f), b.P(0.4f, 0.4f), kWhite, b.s * 0.14f);
  }
  return true;
}

}  // namespace zv

// The game's wordmark, one sprite per letter ("logo_Z", "logo_O", ...): bold strokes, slanted
// forward as if moving, in the element's colour, so the boot scene can animate each letter.
// Strokes scale with the rectangle, so the mark stays crisp at any screen size.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/ui/ui_sprite_art.h"

namespace zv::sprite {

namespace {

constexpr float kSlant = 0.24f;  // x shift per unit of height
constexpr float kWeight = 0.3f;  // stroke width in units

ImVec2 Slanted(const Paint& p, float x, float y) { return p.P(x + kSlant * y, y); }

// Each segment is a filled band and every corner a disc, so joints are round and the
// strokes never spike at sharp angles.
void Strokes(const Paint& p, std::initializer_list<ImVec2> pts, bool closed = false) {
  const float half = p.L(kWeight) * 0.5f;
  const ImVec2* begin = pts.begin();
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    const ImVec2 a = Slanted(p, begin[i].x, begin[i].y);
    p.dl->AddCircleFilled(a, half, p.tint, 20);
    if (i + 1 == n && !closed) break;
    const ImVec2 b = Slanted(p, begin[(i + 1) % n].x, begin[(i + 1) % n].y);
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::max(std::sqrt(dx * dx + dy * dy), 1e-3f);
    const ImVec2 off{-dy / len * half, dx / len * half};
    p.dl->AddQuadFilled({a.x + off.x, a.y + off.y}, {b.x + off.x, b.y + off.y},
                        {b.x - off.x, b.y - off.y}, {a.x - off.x, a.y - off.y}, p.tint);
  }
}

void LetterZ(const Paint& p) {
  Strokes(p, {{-0.5f, 0.78f}, {0.55f, 0.78f}, {-0.55f, -0.78f}, {0.55f, -0.78f}});
}

void LetterO(const Paint& p) {
  constexpr int kSteps = 28;
  ImVec2 ring[kSteps];
  for (int i = 0; i < kSteps; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kSteps;
    ring[i] = {0.52f * std::cos(a), 0.78f * std::sin(a)};
  }
  const float half = p.L(kWeight) * 0.5f;
  for (int i = 0; i < kSteps; ++i) {
    const ImVec2 a = Slanted(p, ring[i].x, ring[i].y);
    const ImVec2 b = Slanted(p, ring[(i + 1) % kSteps].x, ring[(i + 1) % kSteps].y);
    p.dl->AddLine(a, b, p.tint, half * 2);
    p.dl->AddCircleFilled(a, half, p.tint, 16);
  }
}

void LetterR(const Paint& p) {
  Strokes(p, {{-0.48f, -0.92f},
              {-0.48f, 0.78f},
              {0.2f, 0.78f},
              {0.48f, 0.56f},
              {0.48f, 0.24f},
              {0.2f, 0.02f},
              {-0.48f, 0.02f}});
  Strokes(p, {{0.02f, 0.02f}, {0.52f, -0.92f}});
}

void LetterV(const Paint& p) { Strokes(p, {{-0.56f, 0.92f}, {0, -0.78f}, {0.56f, 0.92f}}); }

void LetterA(const Paint& p) {
  Strokes(p, {{-0.58f, -0.92f}, {0, 0.78f}, {0.58f, -0.92f}});
  Strokes(p, {{-0.3f, -0.24f}, {0.3f, -0.24f}});
}

void LetterN(const Paint& p) {
  Strokes(p, {{-0.48f, -0.92f}, {-0.48f, 0.78f}, {0.48f, -0.78f}, {0.48f, 0.92f}});
}

void LetterE(const Paint& p) {
  Strokes(p, {{0.5f, 0.78f}, {-0.48f, 0.78f}, {-0.48f, -0.78f}, {0.5f, -0.78f}});
  Strokes(p, {{-0.48f, 0}, {0.32f, 0}});
}

}  // namespace

std::span<const Art> LogoArt() {
  static const Art kArt[] = {
      {"logo_Z", Look::kPicture, LetterZ}, {"logo_O", Look::kPicture, LetterO},
      {"logo_R", Look::kPicture, LetterR}, {"logo_V", Look::kPicture, LetterV},
      {"logo_A", Look::kPicture, LetterA}, {"logo_N", Look::kPicture, LetterN},
      {"logo_E", Look::kPicture, LetterE},
  };
  return kArt;
}

}  // namespace zv::sprite

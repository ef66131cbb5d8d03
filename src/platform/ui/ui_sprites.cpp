#include "platform/ui/ui_sprites.h"

#include <cstring>
#include <map>
#include <variant>

#include "platform/ui/ui_part_pictures.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_sprite_art.h"

namespace zv {

namespace {

using sprite::Art;
using sprite::Look;

using PartPicture = std::variant<WheelShape, WingShape>;

// Part pictures registered by the game, by sprite name; on the game thread only.
std::map<std::string, PartPicture, std::less<>>& PartPictures() {
  static std::map<std::string, PartPicture, std::less<>> pictures;
  return pictures;
}

const PartPicture* FindPartPicture(const char* name) {
  if (!name || !*name) return nullptr;
  const auto& pictures = PartPictures();
  const auto it = pictures.find(std::string_view(name));
  return it == pictures.end() ? nullptr : &it->second;
}

const Art* FindArt(const char* name) {
  if (!name || !*name) return nullptr;
  for (auto art :
       {sprite::PanelArt(), sprite::IconArt(), sprite::PictureArt(), sprite::LogoArt()}) {
    for (const Art& a : art) {
      if (std::strcmp(a.name, name) == 0) return &a;
    }
  }
  return nullptr;
}

// A glyph with a faint shadow under it, so a white glyph reads on light parts of the city.
void BareGlyph(const Art& art, const sprite::Paint& p) {
  sprite::Paint shadow = p.WithInk(
      sprite::Alpha(IM_COL32(0, 0, 0, 255), 0.35f * ((p.ink >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f));
  shadow.c.y += p.s * 0.06f;
  art.draw(shadow);
  art.draw(p);
}

}  // namespace

bool SpriteGlyphArea(const char* name, Vec2 min, Vec2 max, Vec2& glyph_min, Vec2& glyph_max) {
  if (!name) return false;
  const float h = max.y - min.y;
  const bool wide = max.x - min.x > h * 1.5f;
  // As drawn by the back, link and glyph buttons of the panel and icon art.
  if (std::strcmp(name, "button_back") == 0 ||
      (wide && (std::strcmp(name, "get_in") == 0 || std::strcmp(name, "get_out") == 0 ||
                std::strcmp(name, "open_close") == 0))) {
    glyph_min = {min.x, min.y};
    glyph_max = {min.x + h * (std::strcmp(name, "button_back") == 0 ? 0.6f : 0.85f), max.y};
    return true;
  }
  if (std::strcmp(name, "button_link") == 0) {
    glyph_min = {max.x - h * 0.65f, min.y};
    glyph_max = {max.x, max.y};
    return true;
  }
  return false;
}

bool IsKnownSprite(const char* name) {
  return FindPartPicture(name) != nullptr || FindArt(name) != nullptr;
}

void RegisterPartPicture(const std::string& name, const WheelShape& wheel) {
  PartPictures()[name] = wheel;
}
void RegisterPartPicture(const std::string& name, const WingShape& wing) {
  PartPictures()[name] = wing;
}

bool DrawSprite(ImDrawList* dl, const char* name, ImVec2 min, ImVec2 max, ImU32 tint,
                ImFont* font) {
  if (const PartPicture* part = FindPartPicture(name)) {
    const sprite::Paint p = sprite::MakePaint(dl, font, min, max, tint);
    if (const auto* wheel = std::get_if<WheelShape>(part)) {
      sprite::WheelPicture(p, *wheel);
    } else {
      sprite::WingPicture(p, std::get<WingShape>(*part));
    }
    return true;
  }
  const Art* art = FindArt(name);
  if (!art) return false;
  const sprite::Paint p = sprite::MakePaint(dl, font, min, max, tint);
  // Glyphs keep a margin inside their tile or disc.
  const sprite::Paint inner = p.Sub(0, 0, 0.8f);
  switch (art->look) {
    case Look::kPanel:
    case Look::kPicture:
      art->draw(p);
      break;
    case Look::kGlyph:
      // A light neutral tint is the glyph's own colour; a dark one would vanish, so it
      // becomes the tile.
      if (sprite::IsNeutral(tint) && !sprite::IsDark(tint)) {
        BareGlyph(*art, p.Sub(0, 0, 0.92f).WithInk(tint));
        break;
      }
      [[fallthrough]];
    case Look::kTile:
      sprite::RaisedRect(dl, min, max, tint, p.s * 0.5f);
      art->draw(inner);
      break;
    case Look::kDisc:
      sprite::RaisedDisc(dl, p.c, p.s, tint);
      art->draw(inner);
      break;
  }
  return true;
}

}  // namespace zv

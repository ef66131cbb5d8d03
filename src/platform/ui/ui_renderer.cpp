#include "platform/ui/ui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_joystick.h"
#include "platform/ui/ui_sprites.h"
#include "platform/ui/ui_system.h"

namespace zv {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

ImU32 ToImColor(const Color& c, float shade = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32({c.r * shade, c.g * shade, c.b * shade, c.a});
}

// Draws `text` word-wrapped inside [min, max], each line aligned, the block centred
// vertically. The text is data: drawn as given, never formatted.
void DrawText(ImDrawList* dl, ImFont* font, float size, const std::string& text, ImVec2 min,
              ImVec2 max, UiText::Align align, ImU32 color) {
  if (text.empty() || size <= 0.5f) return;
  const float width = std::max(max.x - min.x, size);
  const float scale = size / font->FontSize;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // First pass counts lines for vertical centring.
  int lines = 0;
  for (const char* s = begin; s < end; ++lines) {
    const char* e = font->CalcWordWrapPositionA(scale, s, end, width);
    if (e == s) e = s + 1;
    s = e;
    while (s < end && (*s == ' ' || *s == '\n')) {
      if (*s++ == '\n') break;
    }
  }
  const float line_h = size * 1.15f;
  float y = (min.y + max.y) * 0.5f - lines * line_h * 0.5f;
  for (const char* s = begin; s < end;) {
    const char* e = font->CalcWordWrapPositionA(scale, s, end, width);
    if (e == s) e = s + 1;
    const char* line_end = e;
    while (line_end > s && (line_end[-1] == ' ' || line_end[-1] == '\n')) --line_end;
    const float w = font->CalcTextSizeA(size, 1e6f, 0, s, line_end).x;
    float x = min.x;
    if (align == UiText::Align::kCenter) x = (min.x + max.x - w) * 0.5f;
    if (align == UiText::Align::kRight) x = max.x - w;
    dl->AddText(font, size, {x + 1.5f, y + 2}, IM_COL32(0, 0, 0, 90), s, line_end);
    dl->AddText(font, size, {x, y}, color, s, line_end);
    y += line_h;
    s = e;
    while (s < end && (*s == ' ' || *s == '\n')) {
      if (*s++ == '\n') break;
    }
  }
}

}  // namespace

bool UiRenderer::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  if (!std::filesystem::exists(kFontPath)) return false;
  const ImWchar* ranges = io.Fonts->GetGlyphRangesCyrillic();
  ImFontConfig config;
  config.OversampleH = 2;
  io.FontDefault = io.Fonts->AddFontFromFileTTF(kFontPath, 18.0f, &config, ranges);
  small_font_ = io.Fonts->AddFontFromFileTTF(kFontPath, 30.0f, &config, ranges);
  const char* bold = std::filesystem::exists(kBoldFontPath) ? kBoldFontPath : kFontPath;
  large_font_ = io.Fonts->AddFontFromFileTTF(bold, 64.0f, &config, ranges);
  return io.FontDefault && small_font_ && large_font_;
}

void UiRenderer::Draw(const UiSystem& ui, double now) const {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  ImFont* small = static_cast<ImFont*>(small_font_);
  ImFont* large = static_cast<ImFont*>(large_font_);
  if (!small) small = large = ImGui::GetFont();
  const UiInputField* focused = ui.focused_field();
  for (const UiNode& n : ui.layout().nodes()) {
    GameObject* o = n.object;
    const ImVec2 min{n.min.x, n.min.y}, max{n.max.x, n.max.y};
    if (max.x - min.x < 0.5f || max.y - min.y < 0.5f) continue;
    const bool pressed = ui.IsPressed(o);
    const auto* button = o->GetComponent<UiButton>();
    const float shade = pressed ? 0.75f : (button && !button->interactable ? 0.6f : 1.0f);
    if (const auto* image = o->GetComponent<UiImage>(); image && image->enabled()) {
      const ImU32 col = ToImColor(image->color, shade);
      if (image->sprite.empty() || !DrawSprite(dl, image->sprite.c_str(), min, max, col, large)) {
        const float r =
            image->sprite.empty() ? 0.0f : std::min(max.x - min.x, max.y - min.y) * 0.2f;
        dl->AddRectFilled(min, max, col, r);
      }
    }
    if (const auto* slider = o->GetComponent<UiSlider>()) {
      const float cy = (min.y + max.y) * 0.5f, h = (max.y - min.y) * 0.18f;
      const float x = min.x + (max.x - min.x) * slider->value();
      dl->AddRectFilled({min.x, cy - h}, {max.x, cy + h}, IM_COL32(40, 45, 55, 200), h);
      dl->AddRectFilled({min.x, cy - h}, {x, cy + h}, IM_COL32(70, 170, 255, 255), h);
      dl->AddCircleFilled({x, cy}, (max.y - min.y) * 0.42f, IM_COL32(245, 245, 250, 255), 24);
    }
    if (const auto* stick = o->GetComponent<UiJoystick>()) {
      const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
      const float r = (max.x - min.x) * 0.5f;
      const Vec2 v = stick->value();
      dl->AddCircleFilled({c.x + v.x * r * 0.55f, c.y - v.y * r * 0.55f}, r * 0.42f,
                          IM_COL32(235, 240, 250, 210), 32);
    }
    if (const auto* field = o->GetComponent<UiInputField>()) {
      const bool empty = field->text().empty();
      const float size = (max.y - min.y) * 0.5f;
      const ImVec2 pad{min.x + size * 0.4f, min.y};
      DrawText(dl, size > 40 ? large : small, size, empty ? field->placeholder : field->text(), pad,
               {max.x - size * 0.4f, max.y}, UiText::Align::kLeft,
               empty ? IM_COL32(140, 140, 150, 255) : IM_COL32(20, 20, 25, 255));
      if (field == focused && std::fmod(now, 1.0) < 0.5) {
        dl->AddRect(min, max, IM_COL32(70, 170, 255, 255), 4, 0, 3);
      }
    }
    if (const auto* text = o->GetComponent<UiText>(); text && text->enabled()) {
      const float size = text->font_size * n.scale;
      DrawText(dl, size > 40 ? large : small, size, text->text, min, max, text->align,
               ToImColor(text->color));
    }
  }
}

}  // namespace zv

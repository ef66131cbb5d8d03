#include "platform/ui/ui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_joystick.h"
#include "platform/ui/ui_sprites.h"
#include "platform/ui/ui_system.h"

namespace zv {

namespace {

ImU32 ToImColor(const Color& c, float shade = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32({c.r * shade, c.g * shade, c.b * shade, c.a});
}

// Draws `text` word-wrapped inside [min, max] as the fonts lay it out, with a soft shadow.
// The text is data: drawn as given, never formatted.
void DrawText(ImDrawList* dl, const UiFonts& fonts, float size, const std::string& text, Vec2 min,
              Vec2 max, UiText::Align align, ImU32 color) {
  auto* font = static_cast<ImFont*>(fonts.FontFor(size));
  if (!font) font = ImGui::GetFont();
  const char* base = text.data();
  for (const UiFonts::Line& l : fonts.LayoutLines(text, size, min, max, align)) {
    dl->AddText(font, size, {l.min.x + 1.5f, l.min.y + 2}, IM_COL32(0, 0, 0, 90), base + l.begin,
                base + l.end);
    dl->AddText(font, size, {l.min.x, l.min.y}, color, base + l.begin, base + l.end);
  }
}

}  // namespace

bool UiRenderer::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  if (!fonts_.Load(io.Fonts)) return false;
  // The console's font, with the same glyphs as the interface.
  ImFontConfig config;
  config.OversampleH = 2;
  io.FontDefault = io.Fonts->AddFontFromFileTTF(
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 18.0f, &config,
      reinterpret_cast<const ImWchar*>(UiFonts::GlyphRanges()));
  return io.FontDefault != nullptr;
}

void UiRenderer::Draw(const UiSystem& ui, double now) const {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  ImFont* large = static_cast<ImFont*>(fonts_.FontFor(64));
  if (!large) large = ImGui::GetFont();
  const UiInputField* focused = ui.focused_field();
  const auto& nodes = ui.layout().nodes();
  for (size_t i = 0; i < nodes.size(); ++i) {
    const UiNode& n = nodes[i];
    GameObject* o = n.object;
    if (static_cast<int>(i) == ui.layout().modal()) {
      // What lies under a modal panel is dimmed: it takes no fingers until the panel closes.
      const Vec2 screen = ui.screen_size();
      dl->AddRectFilled({0, 0}, {screen.x, screen.y}, IM_COL32(0, 0, 0, 110));
    }
    const ImVec2 min{n.min.x, n.min.y}, max{n.max.x, n.max.y};
    const Vec2 vmin = n.min, vmax = n.max;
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
      const bool composing = !field->composition.empty();
      const bool empty = field->text().empty() && !composing;
      const float size = (max.y - min.y) * 0.5f;
      const ImVec2 pad{min.x + size * 0.4f, min.y};
      if (composing) {
        // Text still being composed in an input method follows the text, underlined.
        DrawText(dl, fonts_, size, field->text() + field->composition, {pad.x, pad.y},
                 {max.x - size * 0.4f, max.y}, UiText::Align::kLeft, IM_COL32(20, 20, 25, 255));
        auto* font = static_cast<ImFont*>(fonts_.FontFor(size));
        if (!font) font = ImGui::GetFont();
        const float x0 = pad.x + font->CalcTextSizeA(size, 1e6f, 0, field->text().c_str()).x;
        const float x1 = x0 + font->CalcTextSizeA(size, 1e6f, 0, field->composition.c_str()).x;
        const float y = (min.y + max.y) * 0.5f + size * 0.6f;
        dl->AddLine({x0, y}, {std::min(x1, max.x - size * 0.4f), y}, IM_COL32(70, 120, 220, 255),
                    2);
      } else {
        DrawText(dl, fonts_, size, empty ? field->placeholder : field->text(), {pad.x, pad.y},
                 {max.x - size * 0.4f, max.y}, UiText::Align::kLeft,
                 empty ? IM_COL32(140, 140, 150, 255) : IM_COL32(20, 20, 25, 255));
      }
      if (field == focused && std::fmod(now, 1.0) < 0.5) {
        dl->AddRect(min, max, IM_COL32(70, 170, 255, 255), 4, 0, 3);
      }
    }
    if (const auto* text = o->GetComponent<UiText>(); text && text->enabled()) {
      const float size = text->font_size * n.scale;
      DrawText(dl, fonts_, size, text->text, vmin, vmax, text->align, ToImColor(text->color));
    }
  }
}

}  // namespace zv

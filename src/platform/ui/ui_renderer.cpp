/*
 * Turns the laid-out interface into two ImGui draw lists each frame, one for panels standing in
 * the 3D world and one for the screen, and passes both to the picture that puts them on the GPU.
 * Draw must run before Present: it fills the lists, hashes what each screen element drew, and
 * compares those spans with the previous build to find the changed area. World panels are drawn
 * flat by the same node code as the screen, then their vertices are bent onto quads. Trailing
 * full-screen covers are cut off the spans, and only their starting point in the list is
 * remembered.
 */
#include "platform/ui/ui_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_joystick.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_sprites.h"
#include "platform/ui/ui_system.h"

namespace zv {

namespace {

// Shade scales red, green and blue but leaves alpha alone, so a pressed or disabled element
// darkens without turning more transparent.
ImU32 ToImColor(const Color& c, float shade = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32({c.r * shade, c.g * shade, c.b * shade, c.a});
}

// Draws `text` word-wrapped inside [min, max] as the fonts lay it out, with a soft shadow.
// The text is data: drawn as given, never formatted.
void DrawText(ImDrawList* dl, const UiFonts& fonts, std::vector<UiFonts::Line>& lines, float size,
              const std::string& text, Vec2 min, Vec2 max, UiText::Align align, ImU32 color) {
  auto* font = static_cast<ImFont*>(fonts.FontFor(size));
  if (!font) font = ImGui::GetFont();
  const char* base = text.data();
  // Fills `lines` with positions and with byte offsets into `text`, which is why `base` must point
  // into the same string. The vector is the caller's scratch storage, reused from one text to the
  // next.
  fonts.LayoutLines(text, size, min, max, align, lines);
  for (const UiFonts::Line& l : lines) {
    dl->AddText(font, size, {l.min.x + 1.5f, l.min.y + 2}, IM_COL32(0, 0, 0, 90), base + l.begin,
                base + l.end);
    dl->AddText(font, size, {l.min.x, l.min.y}, color, base + l.begin, base + l.end);
  }
}

// Carries points of a flat rectangle [0, size] onto a quad (top left, top right, bottom
// right, bottom left) as a perspective view of that rectangle does.
class QuadMap {
 public:
  // Solves the projective map from the unit square to the quad. For corners (0,0), (4,0), (3,2),
  // (1,2) it gives g = 0 and h = 1, so the flat centre has w = 1.5 and lands on (2, 1.33), not at
  // mid-height: the narrow edge looks farther away. A parallelogram gives g = h = 0, a plain
  // affine map. The size is clamped to at least 1 because the call operator divides by it.
  QuadMap(Vec2 size, const Vec2 (&q)[4]) : size_(glm::max(size, Vec2(1))) {
    const float sx = q[0].x - q[1].x + q[2].x - q[3].x;
    const float sy = q[0].y - q[1].y + q[2].y - q[3].y;
    const float dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x;
    const float dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y;
    const float den = dx1 * dy2 - dx2 * dy1;
    // With a degenerate quad g and h stay 0, and the map becomes the affine one through corners 0,
    // 1 and 3.
    if (std::abs(den) > 1e-6f) {
      g_ = (sx * dy2 - dx2 * sy) / den;
      h_ = (dx1 * sy - sx * dy1) / den;
    }
    a_ = q[1].x - q[0].x + g_ * q[1].x;
    b_ = q[3].x - q[0].x + h_ * q[3].x;
    c_ = q[0].x;
    d_ = q[1].y - q[0].y + g_ * q[1].y;
    e_ = q[3].y - q[0].y + h_ * q[3].y;
    f_ = q[0].y;
  }
  Vec2 operator()(Vec2 flat) const {
    const float u = flat.x / size_.x, v = flat.y / size_.y;
    const float w = g_ * u + h_ * v + 1;
    return {(a_ * u + b_ * v + c_) / w, (d_ * u + e_ * v + f_) / w};
  }

 private:
  Vec2 size_;
  float a_ = 0, b_ = 0, c_ = 0, d_ = 0, e_ = 0, f_ = 0, g_ = 0, h_ = 0;
};

}  // namespace

bool UiRenderer::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  if (!fonts_.Load(io.Fonts)) return false;
  // The console's font, with the same glyphs as the interface.
  ImFontConfig config;
  config.OversampleH = 2;
  // ImGui reads the glyph ranges through this pointer when it builds the atlas, so the array has
  // to outlive this call.
  io.FontDefault = io.Fonts->AddFontFromFileTTF(
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 18.0f, &config,
      reinterpret_cast<const ImWchar*>(UiFonts::GlyphRanges()));
  return io.FontDefault != nullptr;
}

// Components are drawn in a fixed order, image first and text last, because later geometry covers
// earlier geometry. One object may carry several of them.
void UiRenderer::DrawNode(ImDrawList* dl, const UiSystem& ui, const UiNode& n, double now) {
  ImFont* large = static_cast<ImFont*>(fonts_.FontFor(64));
  if (!large) large = ImGui::GetFont();
  GameObject* o = n.object;
  const ImVec2 min{n.min.x, n.min.y}, max{n.max.x, n.max.y};
  if (max.x - min.x < 0.5f || max.y - min.y < 0.5f) return;
  const bool pressed = ui.IsPressed(o);
  const auto* button = o->GetComponent<UiButton>();
  // Pressed wins over not interactable. The shade reaches only the image; the text below keeps its
  // own colour.
  const float shade = pressed ? 0.75f : (button && !button->interactable ? 0.6f : 1.0f);
  if (const auto* image = o->GetComponent<UiImage>(); image && image->enabled()) {
    const ImU32 col = ToImColor(image->color, shade);
    // An unknown sprite name falls through to a rounded rectangle with a radius of a fifth of the
    // shorter side (8 for 100 x 40), while an empty name gives square corners.
    if (image->sprite.empty() || !DrawSprite(dl, image->sprite.c_str(), min, max, col, large)) {
      const float r = image->sprite.empty() ? 0.0f : std::min(max.x - min.x, max.y - min.y) * 0.2f;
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
    // Stick values have y up and the screen has y down, hence the minus. At full deflection of
    // length 1 the knob reaches 0.55 + 0.42 = 0.97 of the radius, so it stays inside the base.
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
      DrawText(dl, fonts_, lines_, size, field->text() + field->composition, {pad.x, pad.y},
               {max.x - size * 0.4f, max.y}, UiText::Align::kLeft, IM_COL32(20, 20, 25, 255));
      auto* font = static_cast<ImFont*>(fonts_.FontFor(size));
      if (!font) font = ImGui::GetFont();
      // The widths are measured without wrapping to find where the committed text ends and the
      // composed part begins; the underline's end is clamped to the field's right padding.
      const float x0 = pad.x + font->CalcTextSizeA(size, 1e6f, 0, field->text().c_str()).x;
      const float x1 = x0 + font->CalcTextSizeA(size, 1e6f, 0, field->composition.c_str()).x;
      const float y = (min.y + max.y) * 0.5f + size * 0.6f;
      dl->AddLine({x0, y}, {std::min(x1, max.x - size * 0.4f), y}, IM_COL32(70, 120, 220, 255), 2);
    } else {
      DrawText(dl, fonts_, lines_, size, empty ? field->placeholder : field->text(), {pad.x, pad.y},
               {max.x - size * 0.4f, max.y}, UiText::Align::kLeft,
               empty ? IM_COL32(140, 140, 150, 255) : IM_COL32(20, 20, 25, 255));
    }
    // The focus frame shows for the first half of every second. Each blink changes the field's
    // geometry, so its area is drawn again then.
    if (field == ui.focused_field() && std::fmod(now, 1.0) < 0.5) {
      dl->AddRect(min, max, IM_COL32(70, 170, 255, 255), 4, 0, 3);
    }
  }
  if (const auto* text = o->GetComponent<UiText>(); text && text->enabled()) {
    DrawText(dl, fonts_, lines_, text->font_size * n.scale, text->text, n.min, n.max, text->align,
             ToImColor(text->color));
  }
}

UiRenderer::UiRenderer(Log& log) : picture_(std::make_unique<UiPicture>(log)) {}
// Defined here because the header only forward-declares ImDrawList, and the unique_ptr members
// need the complete type to delete it.
UiRenderer::~UiRenderer() = default;

namespace {

// A list of our own, begun as ImGui begins its background list each frame.
void Begin(std::unique_ptr<ImDrawList>& list) {
  if (!list) list = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
  // The reset drops the texture and clip stacks along with the geometry, so both must be pushed
  // again before anything is drawn.
  list->_ResetForNewFrame();
  list->PushTextureID(ImGui::GetIO().Fonts->TexID);
  list->PushClipRectFullScreen();
}

}  // namespace

void UiRenderer::DrawWorldPanels(const UiSystem& ui, double now) {
  ImDrawList* dl = world_.get();
  const auto& nodes = ui.layout().nodes();
  // World panels first, under the screen's interface, the farthest first.
  const auto& panels = ui.layout().world_panels();
  // Indices are sorted rather than the panels, since a node's `world` refers to a panel by its
  // place in the layout.
  panel_order_.resize(panels.size());
  for (size_t i = 0; i < panel_order_.size(); ++i) panel_order_[i] = i;
  std::sort(panel_order_.begin(), panel_order_.end(),
            [&](size_t a, size_t b) { return panels[a].distance > panels[b].distance; });
  for (size_t p : panel_order_) {
    // Drawn flat, then every vertex is carried onto the panel's quad; nothing is culled
    // against the screen in flat space.
    dl->PushClipRect({-1e5f, -1e5f}, {1e5f, 1e5f}, false);
    const int first_vertex = dl->VtxBuffer.Size;
    // A panel's nodes sit in one run starting at its root, so the first node with another `world`
    // ends it.
    for (size_t i = static_cast<size_t>(panels[p].root);
         i < nodes.size() && nodes[i].world == static_cast<int>(p); ++i) {
      DrawNode(dl, ui, nodes[i], now);
    }
    const QuadMap map(panels[p].size, panels[p].quad);
    // Only vertices added since `first_vertex` are moved; earlier ones already lie on their own
    // panels' quads.
    for (int v = first_vertex; v < dl->VtxBuffer.Size; ++v) {
      ImDrawVert& vert = dl->VtxBuffer[v];
      const Vec2 at = map({vert.pos.x, vert.pos.y});
      vert.pos = {at.x, at.y};
    }
    dl->PopClipRect();
  }
}

void UiRenderer::DrawScreen(const UiSystem& ui, double now) {
  ImDrawList* dl = screen_.get();
  const auto& nodes = ui.layout().nodes();
  spans_.clear();
  starts_.clear();
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].world >= 0) continue;
    const int v0 = dl->VtxBuffer.Size, i0 = dl->IdxBuffer.Size;
    // Kept in step with `spans_`, one entry per screen node. It is taken before the modal dimmer,
    // so the dimmer counts as part of the modal element's span and stretches its box over the
    // whole screen.
    starts_.push_back({v0, i0});
    if (static_cast<int>(i) == ui.layout().modal()) {
      // What lies under a modal panel is dimmed: it takes no fingers until the panel closes.
      const Vec2 screen = ui.screen_size();
      dl->AddRectFilled({0, 0}, {screen.x, screen.y}, IM_COL32(0, 0, 0, 110));
    }
    DrawNode(dl, ui, nodes[i], now);
    // What the element drew: its geometry's hash and the box its vertices cover.
    UiDrawSpan span{nodes[i].object, 0, {}};
    const int v1 = dl->VtxBuffer.Size, i1 = dl->IdxBuffer.Size;
    span.hash = HashGeometry(dl->VtxBuffer.Data + v0, sizeof(ImDrawVert) * (v1 - v0),
                             dl->IdxBuffer.Data + i0, sizeof(ImDrawIdx) * (i1 - i0));
    for (int v = v0; v < v1; ++v) {
      const ImVec2 p = dl->VtxBuffer[v].pos;
      // Rounded outwards with a pixel to spare: a vertex at x = 10.3 gives 9 to 12.
      span.box.Add(
          {std::floor(p.x) - 1, std::floor(p.y) - 1, std::ceil(p.x) + 1, std::ceil(p.y) + 1});
    }
    spans_.push_back(span);
  }
  // The covers at the end of the drawing order (elements that drew nothing aside) are drawn
  // straight on top: they are left out of the spans that decide what the picture holds.
  const Vec2 screen = ui.screen_size();
  size_t first_on_top = spans_.size();
  // Walks back from the last element and stops at the first visible one that is not a cover. For a
  // button, a fade and an element that drew nothing, the last is skipped, the fade sets the index
  // to 1 and the button ends the loop.
  for (size_t k = spans_.size(); k-- > 0;) {
    const UiBox& b = spans_[k].box;
    if (b.empty()) continue;
    const auto* o = static_cast<const GameObject*>(spans_[k].element);
    const UiRect* rect = o->GetComponent<UiRect>();
    const bool covers = (rect && rect->full_screen) ||
                        (b.x0 <= 0 && b.y0 <= 0 && b.x1 >= screen.x && b.y1 >= screen.y);
    if (!covers) break;
    first_on_top = k;
  }
  // Without covers the index equals the number of spans, so the top part begins at the end of the
  // list and is empty.
  on_top_ = first_on_top < starts_.size() ? starts_[first_on_top]
                                          : UiListEnd{dl->VtxBuffer.Size, dl->IdxBuffer.Size};
  spans_.resize(first_on_top);
}

void UiRenderer::Draw(const UiSystem& ui, double now) {
  Begin(world_);
  Begin(screen_);
  // While hidden, both lists stay empty and Present returns early. `last_spans_` is left alone, so
  // the next shown frame is compared with the last one built.
  built_ = shown_;
  if (!shown_) return;
  DrawWorldPanels(ui, now);
  DrawScreen(ui, now);
  changed_ = ChangedArea(last_spans_, spans_);
  if (!changed_.empty() || covered_.empty()) {
    const Vec2 screen = ui.screen_size();
    CoveredTiles(spans_, static_cast<int>(screen.x), static_cast<int>(screen.y), 32, covered_);
  }
  // Must follow the comparison. Swapping keeps both vectors' storage, and DrawScreen clears the
  // old spans before refilling them.
  std::swap(spans_, last_spans_);
}

void UiRenderer::Present(int fb_width, int fb_height, float scale) {
  if (!built_) return;
  // Read before the picture's own Present, which may change its validity. This only feeds the
  // reported area, measured in layout pixels: 2560 x 1440 at scale 2 counts as 921600.
  const bool redraw_all = !picture_->valid() || !keep_;
  redrawn_area_ =
      redraw_all
          ? static_cast<float>(fb_width) * static_cast<float>(fb_height) / (scale * scale)
          : (changed_.empty() ? 0.0f : (changed_.x1 - changed_.x0) * (changed_.y1 - changed_.y0));
  picture_->Present(*world_, *screen_, on_top_, keep_, changed_, covered_, fb_width, fb_height,
                    scale);
}

}  // namespace zv

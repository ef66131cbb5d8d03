/*
 * Carries out what interface elements do when the player, the console or the game acts on them.
 * Buttons feed touch input under their object's name and call their bindings; sliders and text
 * fields first bring a new value into its allowed form, then notify only if the stored value
 * really changed.
 */
#include "platform/ui/ui_elements.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/utf8_text.h"

namespace zv {

void UiRect::Awake() {
  if (auto* ui = engine().service<UiSystem>()) ui->NoteRect(*gameObject());
}

void UiRect::OnTransformParentChanged() {
  if (auto* ui = engine().service<UiSystem>()) ui->NoteRect(*gameObject());
}

std::string UiBinding::Describe() const {
  Component* c = target.get();
  if (!c || operation.empty()) return "(unbound)";
  return std::string(c->type_name()) + "." + operation + "(" + argument + ")";
}

void UiBinding::Invoke() const {
  if (Component* c = target.get()) c->Call(operation, argument);
}

bool UiButton::Click() {
  if (!IsActiveAndEnabled() || !interactable) return false;
  on_click.Invoke();
  return true;
}

void UiButton::Press() {
  if (!IsActiveAndEnabled() || !interactable || pressed_) return;
  pressed_ = true;
  engine().input().SetTouch(gameObject()->name(), {1, 0});
  on_press.Invoke();
}

void UiButton::ReleasePress() {
  // Tests only `pressed_`, not whether the button is still active, so one hidden or disabled while
  // held can still let go of its control.
  if (!pressed_) return;
  pressed_ = false;
  engine().input().SetTouch(gameObject()->name(), {0, 0});
  on_release.Invoke();
}

void UiSlider::SetValue(float v) {
  const float clamped = Clamp01(v);
  // Compared after clamping: 1.5 on a slider already at 1 calls nothing.
  if (clamped == value_) return;
  value_ = clamped;
  if (on_changed) on_changed(value_);
}

void UiSlider::SetValueWithoutNotify(float v) { value_ = Clamp01(v); }

std::string TruncateUtf8(std::string_view text, int limit) {
  if (limit <= 0) return std::string(text);
  size_t i = 0;
  int count = 0;
  while (i < text.size() && count < limit) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length; a stray byte counts as one character. With limit 2, "aéb"
    // keeps 1 + 2 = 3 bytes.
    const size_t len = b < 0x80           ? 1
                       : (b >> 5) == 0x6  ? 2
                       : (b >> 4) == 0xe  ? 3
                       : (b >> 3) == 0x1e ? 4
                                          : 1;
    // Stops at the end of the text when the last sequence is cut short.
    i = std::min(text.size(), i + len);
    ++count;
  }
  return std::string(text.substr(0, i));
}

void UiInputField::SetText(std::string_view t) {
  std::string next = utf8::FieldText(t, character_limit);
  // Compared after filtering, so typing into a full field does not call on_changed.
  if (next == text_) return;
  text_ = std::move(next);
  if (on_changed) on_changed(text_);
}

void UiInputField::Append(std::string_view typed) {
  std::string joined = text_;
  joined += typed;
  SetText(joined);
}

}  // namespace zv

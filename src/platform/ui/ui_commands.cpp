// Console commands that act on interface elements as a player would.
#include <fmt/format.h>

#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/number_text.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"

namespace zv {

namespace {

// Reports a missing object itself, so callers just return on null without a second message.
GameObject* Find(Console& c, const std::string& name) {
  GameObject* o = c.engine().scene().Find(name);
  if (!o) c.Fail("no object named '" + name + "'");
  return o;
}

// A slider is tapped at VALUE along its track (0 left end, 1 right end).
void ClickCommand(Console& c, const ConsoleArgs& a) {
  if (a.size() < 2) return c.Fail("usage: click OBJECT [VALUE]");
  GameObject* o = Find(c, a.words[1]);
  if (!o) return;
  auto* button = o->GetComponent<UiButton>();
  auto* slider = o->GetComponent<UiSlider>();
  if (!button && !slider) return c.Fail("'" + a.words[1] + "' has no button or slider");
  if (!o->activeInHierarchy()) return c.Fail("'" + a.words[1] + "' is hidden");
  std::optional<double> value;
  // An object with both parts is treated as a button, and VALUE is then ignored. Past this block
  // an empty `value` therefore means `button` is not null, which the tap below relies on.
  if (slider && !button) {
    if (a.size() < 3) return c.Fail("usage: click SLIDER VALUE (0 to 1)");
    value = ParseReal(a.words[2], 0, 1);
    if (!value) return c.Fail("a slider takes a value from 0 to 1, got '" + a.words[2] + "'");
  }
  if (auto* ui = c.engine().service<UiSystem>()) {
    // Layout runs first so that the cover test does not rest on positions from before an earlier
    // command changed something. Without a UiSystem the test is skipped and the click goes ahead.
    ui->LayoutForDevice();
    if (const GameObject* cover = ui->CoveredBy(o)) {
      return c.Fail("'" + a.words[1] + "' is under '" + cover->name() + "'");
    }
  }
  if (value) return slider->SetValue(static_cast<float>(*value));
  // A tap: down and up, so touch controls (jump, the horn) see their press too.
  button->Press();
  button->ReleasePress();
  // Press and ReleasePress do nothing, silently, on a button that is off, so Click's result is
  // what reports it. If on_press turns the button off, this fails although the press has already
  // run.
  if (!button->Click()) return c.Fail("'" + a.words[1] + "' is not clickable now");
}

void ButtonsCommand(Console& c, const ConsoleArgs&) {
  Scene& scene = c.engine().scene();
  for (GameObject* o : scene.objects()) {
    if (o->destroy_pending() || !o->activeInHierarchy()) continue;
    auto* b = o->GetComponent<UiButton>();
    if (!b || !b->enabled()) continue;
    // The click binding is preferred; a press-and-hold button without one shows its on_press
    // instead. Only when neither is bound does the line name the controls the button holds.
    const UiBinding& shown = b->on_click.bound() ? b->on_click : b->on_press;
    // Looked up by object name because that is the name UiButton::Press passes to SetTouch.
    const std::string holds = c.engine().input().DescribeTouch(o->name());
    if (!shown.bound() && !holds.empty()) {
      c.Print(scene.ConsoleName(*o), "holds " + holds);
    } else {
      c.Print(scene.ConsoleName(*o), shown.Describe());
    }
  }
}

void TypeCommand(Console& c, const ConsoleArgs& a) {
  if (a.size() < 2) return c.Fail("usage: type OBJECT TEXT");
  GameObject* o = Find(c, a.words[1]);
  if (!o) return;
  auto* field = o->GetComponent<UiInputField>();
  if (!field) return c.Fail("'" + a.words[1] + "' has no input field");
  if (!o->activeInHierarchy()) return c.Fail("'" + a.words[1] + "' is hidden");
  // Replaces the whole text rather than adding to it. The field filters and cuts what it is given,
  // so `text` may print something other than what was typed here.
  field->SetText(a.Rest(2));
}

void TextCommand(Console& c, const ConsoleArgs& a) {
  if (a.size() < 2) return c.Fail("usage: text OBJECT");
  GameObject* o = Find(c, a.words[1]);
  if (!o) return;
  // The object's own parts come before its children: a button is read through its label, while a
  // slider with a caption below it still prints its value.
  if (auto* t = o->GetComponent<UiText>()) return c.Print(a.words[1], t->text);
  if (auto* f = o->GetComponent<UiInputField>()) return c.Print(a.words[1], f->text());
  if (auto* s = o->GetComponent<UiSlider>())
    return c.Print(a.words[1], fmt::format("{:g}", s->value()));
  if (auto* t = o->GetComponentInChildren<UiText>()) return c.Print(a.words[1], t->text);
  c.Fail("'" + a.words[1] + "' has no text");
}

void HoldCommand(Console& c, const ConsoleArgs& a) {
  if (a.size() < 2) return c.Fail("usage: hold CONTROL [VALUE]");
  // Without VALUE the control is held at 1, the top of the range accepted below.
  float value = 1.0f;
  if (a.size() >= 3) {
    // A control's amount: a pedal's travel, a stick's lean.
    const std::optional<double> amount = c.Real(a.words[2], -1, 1, "hold");
    if (!amount) return;
    value = static_cast<float>(*amount);
  }
  // Asked before Hold, so a blocked input is not reported as an unknown control.
  if (c.engine().input().blocked()) return c.Fail("input is blocked while an advert shows");
  if (!c.engine().input().Hold(a.words[1], value)) {
    c.Fail("no control or key named '" + a.words[1] + "'");
  }
}

void ReleaseCommand(Console& c, const ConsoleArgs& a) {
  if (a.size() < 2) return c.Fail("usage: release CONTROL");
  if (!c.engine().input().Release(a.words[1])) {
    c.Fail("no control or key named '" + a.words[1] + "'");
  }
}

}  // namespace

// The second argument repeats the usage text of each handler, so a change to a command's arguments
// belongs in both places.
void RegisterUiCommands(Console& console) {
  console.Register("click", "click OBJECT [VALUE]", ClickCommand);
  console.Register("buttons", "buttons", ButtonsCommand);
  console.Register("type", "type OBJECT TEXT", TypeCommand);
  console.Register("text", "text OBJECT", TextCommand);
  console.Register("hold", "hold CONTROL [VALUE]", HoldCommand);
  console.Register("release", "release CONTROL", ReleaseCommand);
}

}  // namespace zv

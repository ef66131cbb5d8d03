// Interface elements as components of scene objects. Each sits in a rectangle of the
// 1920x1080 reference canvas (anchor, pivot, position, size), scaled to the screen by the
// drawing service; the object's local scale multiplies its size. The data here is the
// whole truth of an element: drawing and hit-testing read it, the console and the game
// write it. User text is only ever data, never a format string.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv {

// Where an element sits in its parent's rectangle, in reference units (1920x1080 canvas,
// origin at the bottom left). An element keeps to the point of its parent given by `anchor`
// (a corner, an edge's middle or the centre), so on a wider or taller screen it stays at
// that edge and the room grows between elements, never through them.
class UiRect : public Component {
 public:
  static constexpr const char* kTypeName = "UiRect";
  Vec2 anchor{0.5f, 0.5f};  // point of the parent rectangle the position is measured from
  Vec2 pivot{0.5f, 0.5f};   // point of this rectangle placed at the position
  Vec2 position{0, 0};      // offset from the anchor, in reference pixels
  Vec2 size{100, 100};      // on a stretched axis: added to the parent's extent (-40 = 20 margins)
  bool stretch_width = false;   // spans the parent's width (a bar along an edge)
  bool stretch_height = false;  // spans the parent's height
  // Covers the whole screen, notch included, whatever its parent (fades, dimmers).
  bool full_screen = false;
  // A panel that takes every finger while shown: nothing drawn under it can be pressed.
  bool modal = false;
  int order = 0;  // drawing order among siblings; higher on top

  // A rect that may be a root canvas tells the layout when it wakes or moves in the tree, so
  // finding the roots never walks the scene's objects.
  void Awake() override;
  void OnTransformParentChanged() override;
};

// A call bound in the scene: an exposed operation of a component, with an argument.
struct UiBinding {
  Ref<Component> target;
  std::string operation;
  std::string argument;

  bool bound() const { return target.get() != nullptr && !operation.empty(); }
  // "Component.operation(argument)"; "(unbound)" when nothing is bound.
  std::string Describe() const;
  void Invoke() const;
};

class UiText : public Component {
 public:
  static constexpr const char* kTypeName = "UiText";
  std::string text;
  Color color{1, 1, 1, 1};
  float font_size = 36;
  enum class Align { kLeft, kCenter, kRight } align = Align::kCenter;
};

class UiImage : public Component {
 public:
  static constexpr const char* kTypeName = "UiImage";
  std::string sprite;  // name of a sprite drawn in code; empty is a plain rectangle
  Color color{1, 1, 1, 1};
  bool raycast_target = true;  // blocks clicks on what lies beneath
};

// A button is also a touch control: while pressed it holds the input controls that take
// its object's name as a source.
class UiButton : public Component {
 public:
  static constexpr const char* kTypeName = "UiButton";
  UiBinding on_click;
  // Press-and-hold buttons (pedals, horn) bind these as well.
  UiBinding on_press;
  UiBinding on_release;
  bool interactable = true;

  // What a player's tap does; false when the button is hidden or not interactable.
  bool Click();
  bool pressed() const { return pressed_; }
  void Press();
  void ReleasePress();

 private:
  bool pressed_ = false;
};

class UiSlider : public Component {
 public:
  static constexpr const char* kTypeName = "UiSlider";
  float value() const { return value_; }
  // Clamps to [0, 1] and calls on_changed when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  std::function<void(float)> on_changed;

 private:
  float value_ = 0;
};

// A one-line text field. Whatever sets its text (typing, pasting, the game, the console),
// the field keeps well-formed UTF-8 without control characters, cut to its limit; the
// text is only ever drawn as text.
class UiInputField : public Component {
 public:
  static constexpr const char* kTypeName = "UiInputField";
  const std::string& text() const { return text_; }
  // Keeps at most `character_limit` characters (code points; 0 is no limit).
  void SetText(std::string_view t);
  // Adds typed or pasted text at the end, as far as the limit allows.
  void Append(std::string_view typed);
  int character_limit = 0;
  std::string placeholder;
  std::function<void(const std::string&)> on_changed;
  // Text being composed in an input method, shown after the text until committed (then it
  // arrives through Append); not part of the field's text.
  std::string composition;

 private:
  std::string text_;
};

// Truncates UTF-8 text to at most `limit` code points (0 keeps everything).
std::string TruncateUtf8(std::string_view text, int limit);

void RegisterUiCommands(class Console& console);

}  // namespace zv

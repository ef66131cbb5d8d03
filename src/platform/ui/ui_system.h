// The interface service: lays the scene's UI elements out for the screen and turns fingers
// (the mouse counts as one) into what a player's touches do: pressing and clicking buttons,
// dragging sliders and sticks, focusing text fields and typing into them. Every finger is
// tracked on its own, so pedals and steering work at the same time. The touch records of
// the frame (position, movement, phase) are kept here for views that read swipes, such as
// the garage's car turntable. Installed in every run; only windows feed it fingers.
#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/object_ref.h"
#include "platform/ui/ui_layout.h"

namespace zv {

class UiButton;
class UiInputField;

struct Touch {
  enum class Phase { kBegan, kMoved, kStationary, kEnded, kCanceled };
  int finger_id = 0;
  Vec2 position{0, 0};  // screen pixels, origin bottom left (as the canvas)
  Vec2 delta{0, 0};     // movement since the previous frame
  Phase phase = Phase::kBegan;
  bool over_ui = false;  // began on an interface element
};

class UiSystem : public EngineService {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  // Lays out for a screen of this size in pixels (the window calls this every frame); the
  // device's safe area is scaled from device pixels to these.
  void Layout(float screen_width, float screen_height);
  // How world panels learn that a wall hides them (the physics world's ray test).
  void set_sight_test(std::function<bool(Vec3 eye, Vec3 point)> test) {
    sight_test_ = std::move(test);
  }
  // Lays out for the device's screen (headless runs and console commands).
  void LayoutForDevice();
  // The shown modal panel that covers `o`, or nullptr when `o` can be pressed. Uses the
  // layout of the last Layout call.
  const GameObject* CoveredBy(const GameObject* o) const;
  const UiLayout& layout() const { return layout_; }
  // Called by a UiRect that woke or got a new parent.
  void NoteRect(GameObject& o) { layout_.NoteRect(o); }
  Vec2 screen_size() const { return screen_; }

  // Fingers, in screen pixels with the origin at the top left (as windows report them).
  // Returns true when the interface took the finger.
  bool FingerDown(int finger, Vec2 pixel);
  void FingerMove(int finger, Vec2 pixel);
  void FingerUp(int finger, Vec2 pixel);
  void CancelFingers();

  // Typing goes to the focused input field: committed text (typed, pasted or composed in an
  // input method) through TypeText, the text an input method is still composing through
  // Compose (shown in the field, not part of its text until committed).
  void TypeText(const char* utf8);
  void Compose(const char* utf8);
  void Backspace();
  void Unfocus();
  // Where the focused field sits on the screen (pixels, top left origin), for placing an
  // input method's candidate window or an on-screen keyboard; false when none is focused.
  bool FocusedFieldRect(Vec2& min, Vec2& max) const;
  UiInputField* focused_field() const;
  bool IsPressed(const GameObject* o) const;

  // The touches of the current frame, first finger first.
  int touch_count() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }

  // Ended touches leave, moved ones settle (called at the start of each frame's input).
  void PollInput(Engine&) override;
  void SceneUnloading(Engine&) override;
  void SceneLoaded(Engine&) override { layout_.Reset(); }

 private:
  struct Capture {
    int finger;
    ObjectRef object;
    enum class Kind { kButton, kSlider, kJoystick, kNone } kind;
  };
  const UiNode* HitTest(Vec2 pixel) const;
  void PlaceViewports();
  bool FindWorldView(float w, float h, WorldView& view) const;
  void DragCapture(const Capture& c, Vec2 pixel);
  Touch* FindTouch(int finger);
  Vec2 ToCanvasPixels(Vec2 pixel) const { return {pixel.x, screen_.y - pixel.y}; }

  Engine& engine_;
  UiLayout layout_;
  Vec2 screen_{1920, 1080};
  std::vector<Capture> captures_;
  std::vector<Touch> touches_;
  ObjectRef focused_;
  std::function<bool(Vec3, Vec3)> sight_test_;
};

}  // namespace zv

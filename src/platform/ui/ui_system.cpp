/*
 * Lays the scene's interface out and routes fingers and typed text to its elements. Hit tests,
 * drags and releases all read the nodes of the last layout, so finger positions must be in the
 * same pixels that were passed to Layout. A press picks its node once and stores a capture; later
 * moves and the release follow that capture by finger id, wherever the finger has gone. Touch
 * records are kept beside the captures for code that polls them, and PollInput has to age them
 * before a frame's new finger events come in. Text goes to the focused object, which outlives the
 * press that chose it.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/render/graphics.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_joystick.h"
#include "platform/ui/ui_viewport.h"
#include "platform/ui/utf8_text.h"

namespace zv {

namespace {

// A button counts even when it is not interactable, so a disabled one still stops the finger from
// reaching what lies under it. A plain image counts only when it is marked as a raycast target.
bool TakesFingers(const GameObject& o) {
  if (o.GetComponent<UiButton>() || o.GetComponent<UiSlider>() || o.GetComponent<UiInputField>() ||
      o.GetComponent<UiJoystick>()) {
    return true;
  }
  const auto* image = o.GetComponent<UiImage>();
  return image && image->raycast_target;
}

}  // namespace

void UiSystem::Layout(float w, float h) {
  screen_ = {w, h};
  const DeviceInfo& d = engine_.device();
  SafeArea safe = d.safe_area;
  // Example: a 2400 pixel wide device laid out 1200 wide gives sx = 0.5, so a left inset of 100
  // becomes 50. Without a device size the insets are used unscaled.
  if (d.screen_width > 0 && d.screen_height > 0) {
    const float sx = w / static_cast<float>(d.screen_width);
    const float sy = h / static_cast<float>(d.screen_height);
    safe = {safe.left * sx, safe.top * sy, safe.right * sx, safe.bottom * sy};
  }
  WorldView view;
  const bool sees_world = FindWorldView(w, h, view);
  // Viewports are placed from the nodes computed here, so this has to come first. The view is
  // passed as null when no camera qualifies.
  layout_.Compute(engine_.scene(), w, h, safe, sees_world ? &view : nullptr);
  PlaceViewports();
}

// The camera that draws the world on the whole screen (the lowest such in depth).
bool UiSystem::FindWorldView(float w, float h, WorldView& view) const {
  auto* graphics = engine_.service<Graphics>();
  if (!graphics || w <= 0 || h <= 0) return false;
  for (Camera* c : graphics->ActiveCameras()) {
    // Viewport z and w are the width and height as fractions of the screen, so a camera placed in
    // a small frame by PlaceViewports is passed over. The first camera that qualifies wins, which
    // makes the order of ActiveCameras matter.
    if (c->orthographic || c->viewport.z < 0.99f || c->viewport.w < 0.99f) continue;
    view.clip = c->ProjectionMatrix(w / h, c->far_clip) * c->ViewMatrix();
    view.eye = c->transform().position();
    view.right = c->transform().right();
    view.up = c->transform().up();
    view.sight_blocked = sight_test_;
    return true;
  }
  return false;
}

// Example: on a 1000x500 screen, a frame from (800, 0) to (1000, 100) with no inset gives the
// viewport {0.8, 0.8, 0.2, 0.2}: the y is 1 - 100/500, measured up from the bottom.
void UiSystem::PlaceViewports() {
  if (screen_.x <= 0 || screen_.y <= 0) return;
  for (const UiNode& n : layout_.nodes()) {
    if (n.world >= 0) continue;
    const auto* v = n.object->GetComponent<UiViewport>();
    Camera* camera = v ? v->camera.get() : nullptr;
    if (!camera) continue;
    const float in = v->inset * n.scale;
    const Vec2 lo = n.min + Vec2(in), hi = n.max - Vec2(in);
    // A frame no larger than its two insets would give an empty or negative viewport, so the
    // camera keeps the one it had.
    if (hi.x <= lo.x || hi.y <= lo.y) continue;
    // Viewports count from the bottom left, the layout from the top left.
    camera->viewport = {lo.x / screen_.x, 1 - hi.y / screen_.y, (hi.x - lo.x) / screen_.x,
                        (hi.y - lo.y) / screen_.y};
  }
}

void UiSystem::LayoutForDevice() {
  const DeviceInfo& d = engine_.device();
  Layout(static_cast<float>(d.screen_width), static_cast<float>(d.screen_height));
}

// A blocked node implies that the layout has a modal panel, which is why modal() is used as an
// index without a check.
const GameObject* UiSystem::CoveredBy(const GameObject* o) const {
  const UiNode* n = layout_.Find(o);
  if (!n || !n->blocked) return nullptr;
  return layout_.nodes()[static_cast<size_t>(layout_.modal())].object;
}

// Walks the nodes from last to first, so a later node wins over an earlier one at the same point.
// The result points into the layout's own nodes: do not keep it across a layout.
const UiNode* UiSystem::HitTest(Vec2 p) const {
  const auto& nodes = layout_.nodes();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (it->world >= 0) continue;  // world panels take no fingers
    if (it->blocked) break;        // the rest lies under a modal panel
    if (it->object->activeInHierarchy() && it->Contains(p) && TakesFingers(*it->object))
      return &*it;
  }
  // A modal panel takes the fingers that miss it too, so they reach nothing under it.
  if (layout_.modal() >= 0) return &nodes[static_cast<size_t>(layout_.modal())];
  return nullptr;
}

// Ended records are skipped because they stay listed until the next PollInput, and the same finger
// id may press again before then.
Touch* UiSystem::FindTouch(int finger) {
  for (Touch& t : touches_) {
    if (t.finger_id == finger && t.phase != Touch::Phase::kEnded) return &t;
  }
  return nullptr;
}

// The touch is recorded even when it misses the interface, with over_ui false, so polling code can
// still read it. A miss also drops the text focus.
bool UiSystem::FingerDown(int finger, Vec2 p) {
  const UiNode* hit = HitTest(p);
  touches_.push_back({finger, ToCanvasPixels(p), {0, 0}, Touch::Phase::kBegan, hit != nullptr});
  if (!hit) {
    Unfocus();
    return false;
  }
  GameObject* o = hit->object;
  // The kind stays kNone for an image, a text field, a modal panel or a disabled button: the
  // finger is taken, but moving or lifting it does nothing to the object.
  Capture c{finger, o, Capture::Kind::kNone};
  if (auto* b = o->GetComponent<UiButton>(); b && b->interactable) {
    c.kind = Capture::Kind::kButton;
    b->Press();
  } else if (o->GetComponent<UiSlider>()) {
    c.kind = Capture::Kind::kSlider;
  } else if (o->GetComponent<UiJoystick>()) {
    c.kind = Capture::Kind::kJoystick;
  }
  focused_ = o->GetComponent<UiInputField>() ? ObjectRef(o) : ObjectRef();
  captures_.push_back(c);
  // Applied at the press itself, so a slider jumps to the finger and a stick deflects without
  // waiting for a first move.
  DragCapture(c, p);
  return true;
}

// Turns a finger position into a slider or stick value, looking the node up each time so that an
// element that moved is followed. The object may have gone since the press, hence the null checks.
void UiSystem::DragCapture(const Capture& c, Vec2 p) {
  GameObject* o = c.object.get();
  if (!o) return;
  const UiNode* n = layout_.Find(o);
  if (!n) return;
  if (c.kind == Capture::Kind::kSlider) {
    // Example: on a slider from x = 100 to 300, a finger at 250 gives 0.75 and one at 350 gives
    // 1.25; the value is not clamped here. The minimum width of 1 avoids a division by zero.
    const float w = std::max(n->max.x - n->min.x, 1.0f);
    o->GetComponent<UiSlider>()->SetValue((p.x - n->min.x) / w);
  } else if (c.kind == Capture::Kind::kJoystick) {
    const Vec2 centre = (n->min + n->max) * 0.5f;
    // Half the width serves as the radius on both axes, and y is flipped so that up is positive.
    // With the centre at x = 200 and a radius of 100, a finger at 250 gives 0.5.
    const float radius = std::max((n->max.x - n->min.x) * 0.5f, 1.0f);
    o->GetComponent<UiJoystick>()->Drag({(p.x - centre.x) / radius, (centre.y - p.y) / radius});
  }
}

void UiSystem::FingerMove(int finger, Vec2 p) {
  if (Touch* t = FindTouch(finger)) {
    const Vec2 now = ToCanvasPixels(p);
    // Several moves may arrive in one frame, so the delta adds up: steps of 3 and 4 pixels read as
    // 7. PollInput sets it back to zero.
    t->delta += now - t->position;
    t->position = now;
    // A touch that began in this frame stays kBegan, or polling code would miss its start.
    if (t->phase != Touch::Phase::kBegan) t->phase = Touch::Phase::kMoved;
  }
  for (const Capture& c : captures_) {
    if (c.finger == finger) DragCapture(c, p);
  }
}

void UiSystem::FingerUp(int finger, Vec2 p) {
  if (Touch* t = FindTouch(finger)) {
    const Vec2 now = ToCanvasPixels(p);
    t->delta += now - t->position;
    t->position = now;
    t->phase = Touch::Phase::kEnded;
  }
  // The index advances only past captures of other fingers, since erasing moves the next one into
  // the same slot.
  for (size_t i = 0; i < captures_.size();) {
    if (captures_[i].finger != finger) {
      ++i;
      continue;
    }
    // Copied and erased before the object is called, because a click runs code bound in the scene,
    // which may change captures_ in turn.
    const Capture c = captures_[i];
    captures_.erase(captures_.begin() + static_cast<std::ptrdiff_t>(i));
    GameObject* o = c.object.get();
    if (!o) continue;
    if (c.kind == Capture::Kind::kButton) {
      auto* b = o->GetComponent<UiButton>();
      const UiNode* n = layout_.Find(o);
      // Only a release over the button clicks it; sliding off before lifting abandons the press.
      const bool inside = n && n->Contains(p);
      // The press is released before the click, and nothing touches the button after the click has
      // run.
      b->ReleasePress();
      if (inside) b->Click();
    } else if (c.kind == Capture::Kind::kJoystick) {
      o->GetComponent<UiJoystick>()->Lift();
    }
  }
}

// Buttons are released without a click and sticks are lifted, while sliders keep the value they
// had. The touch records stay readable as canceled until the next PollInput.
void UiSystem::CancelFingers() {
  for (Touch& t : touches_) t.phase = Touch::Phase::kCanceled;
  for (const Capture& c : captures_) {
    GameObject* o = c.object.get();
    if (!o) continue;
    if (c.kind == Capture::Kind::kButton) o->GetComponent<UiButton>()->ReleasePress();
    if (c.kind == Capture::Kind::kJoystick) o->GetComponent<UiJoystick>()->Lift();
  }
  captures_.clear();
}

bool UiSystem::IsPressed(const GameObject* o) const {
  const auto* b = o ? o->GetComponent<UiButton>() : nullptr;
  return b && b->pressed();
}

// A focused object that is inactive counts as no focus, but the reference is kept, so the focus is
// back if the object is shown again.
UiInputField* UiSystem::focused_field() const {
  GameObject* o = focused_.get();
  return o && o->activeInHierarchy() ? o->GetComponent<UiInputField>() : nullptr;
}

void UiSystem::TypeText(const char* utf8) {
  if (auto* f = focused_field()) {
    // Committed text takes the place of what was being composed; left in, the composition would
    // show beside it.
    f->composition.clear();
    f->Append(utf8);
  }
}

void UiSystem::Compose(const char* utf8) {
  // Each call replaces the whole composition, so an empty string removes it. The limit of 0 means
  // no cut in length.
  if (auto* f = focused_field()) f->composition = utf8::FieldText(utf8, 0);
}

void UiSystem::Unfocus() {
  if (auto* f = focused_field()) f->composition.clear();
  focused_ = {};
}

// Leaves min and max untouched when it returns false.
bool UiSystem::FocusedFieldRect(Vec2& min, Vec2& max) const {
  const UiInputField* f = focused_field();
  const UiNode* n = f ? layout_.Find(f->gameObject()) : nullptr;
  if (!n) return false;
  min = n->min;
  max = n->max;
  return true;
}

void UiSystem::Backspace() {
  auto* f = focused_field();
  if (!f || f->text().empty()) return;
  std::string t = f->text();
  // Steps back over UTF-8 continuation bytes to remove a whole code point. Example: "aé" is 61 C3
  // A9; cut starts at 2, moves to 1 on the lead byte C3, and "a" remains.
  size_t cut = t.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
  t.resize(cut);
  f->SetText(t);
}

void UiSystem::PollInput(Engine&) {
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == Touch::Phase::kEnded || t.phase == Touch::Phase::kCanceled;
  });
  // Fingers still down start the frame at rest, so one that sends no event reads as stationary
  // with no movement.
  for (Touch& t : touches_) {
    t.phase = Touch::Phase::kStationary;
    t.delta = {0, 0};
  }
}

// Captures, focus and layout nodes all refer to objects of the scene, so they are dropped together
// before it goes.
void UiSystem::SceneUnloading(Engine&) {
  captures_.clear();
  touches_.clear();
  focused_ = {};
  layout_.Reset();
}

}  // namespace zv

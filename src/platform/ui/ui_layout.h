// Lays the interface out on the screen. The 1920x1080 reference canvas is scaled to the
// screen (matching width and height half and half, as a phone game's canvas scaler does), so
// the root canvas covers the whole screen in reference units. A UiRect is placed in the
// rectangle of its nearest ancestor with a UiRect; the object's local position moves it and
// its local scale scales it and everything under it. The result is a flat list of elements
// in drawing order with screen rectangles (pixels, origin top left), used for drawing and for
// hit-testing what a finger touches.
#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv {

class GameObject;
class Scene;
class UiRect;

struct UiNode {
  GameObject* object;
  UiRect* rect;
  Vec2 min;     // screen pixels, top left corner
  Vec2 max;     // bottom right corner
  float scale;  // screen pixels per reference unit, including local scales (for fonts)
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

class UiLayout {
 public:
  static constexpr float kReferenceWidth = 1920;
  static constexpr float kReferenceHeight = 1080;

  // Screen pixels per reference unit for a screen of this size.
  static float CanvasScale(float screen_width, float screen_height);

  // Forgets the cached root canvases (a scene load).
  void Reset() {
    cached_count_ = 0;
    cached_first_ = nullptr;
    roots_.clear();
  }
  // Lays out every shown element of the scene on a screen of the given size.
  void Compute(const Scene& scene, float screen_width, float screen_height);
  const std::vector<UiNode>& nodes() const { return nodes_; }
  // The node of `object`, or nullptr when it is not shown.
  const UiNode* Find(const GameObject* object) const;

 private:
  void Visit(GameObject* object, const UiNode& parent, Vec2 parent_scale);

  std::vector<UiNode> nodes_;
  std::vector<ObjectRef> roots_;
  std::vector<std::vector<GameObject*>> child_scratch_;
  size_t depth_ = 0;
  size_t cached_count_ = 0;
  const GameObject* cached_first_ = nullptr;
  float screen_h_ = 0;
};

}  // namespace zv

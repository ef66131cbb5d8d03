// Lays the interface out on the screen. The 1920x1080 reference canvas is scaled to the
// screen as a phone game's canvas scaler does when it matches the width on screens narrower
// than 16:9 and the height on wider ones: the canvas is never smaller than 1920x1080
// reference units, so a layout that fits the reference fits every screen, and elements
// anchored to an edge or the centre keep to it. The root canvas covers the safe area (the
// screen less a phone's notch and rounded corners); full-screen elements cover all of it.
// A UiRect is placed in the rectangle of its nearest ancestor with a UiRect; the object's
// local position moves it and its local scale scales it and everything under it. The result
// is a flat list of elements in drawing order with screen rectangles (pixels, origin top
// left), used for drawing and for hit-testing what a finger touches.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv {

class GameObject;
class Scene;
class UiRect;

struct UiNode {
  GameObject* object;
  UiRect* rect;
  Vec2 min;              // screen pixels, top left corner
  Vec2 max;              // bottom right corner
  float scale;           // screen pixels per reference unit, including local scales (for fonts)
  int parent = -1;       // index of the nearest laid-out ancestor; -1 for a root canvas
  bool blocked = false;  // drawn under a shown modal panel: takes no fingers
  int world = -1;        // index of its world panel; min and max are then the panel's own
                         // flat pixels, which the panel's quad maps onto the screen
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

// What the camera drawing the world sees, for placing world panels.
struct WorldView {
  Mat4 clip{1.0f};  // engine space to clip space
  Vec3 eye{0};
  Vec3 right{1, 0, 0}, up{0, 1, 0};  // the camera's axes
  // True when something solid stands between the camera and a point; null: nothing does.
  std::function<bool(Vec3 eye, Vec3 point)> sight_blocked;
};

// A world panel as seen this frame: its nodes are laid out flat in [0, size] pixels, and
// `quad` (top left, top right, bottom right, bottom left; screen pixels) is where that flat
// rectangle lands on the screen.
struct WorldPanelView {
  int root;  // node index
  Vec2 size;
  Vec2 quad[4];
  float distance;
};

class UiLayout {
 public:
  static constexpr float kReferenceWidth = 1920;
  static constexpr float kReferenceHeight = 1080;

  // Screen pixels per reference unit for a (safe) screen area of this size.
  static float CanvasScale(float screen_width, float screen_height);

  // Root canvases are worked out again at the next Compute (a scene load).
  void Reset() { roots_dirty_ = true; }
  // A rect woke or got a new parent: it may be a root canvas now, and others may not be.
  // A layout that is told of every rect (the interface service's) never walks the scene; one
  // that is not is seeded by a walk of the scene's objects on its first Compute.
  void NoteRect(GameObject& object) {
    roots_.emplace_back(&object);
    roots_dirty_ = true;
    seeded_ = true;
  }
  // Lays out every shown element of the scene on a screen of the given size.
  void Compute(const Scene& scene, float screen_width, float screen_height, SafeArea safe = {},
               const WorldView* view = nullptr);
  // The world panels in view; a node's `world` indexes this.
  const std::vector<WorldPanelView>& world_panels() const { return world_panels_; }
  const std::vector<UiNode>& nodes() const { return nodes_; }
  // The node of `object`, or nullptr when it is not shown.
  const UiNode* Find(const GameObject* object) const;
  // Index of the topmost shown modal panel's node, or -1.
  int modal() const { return modal_; }
  // True when node `i` is node `ancestor` or lies inside it.
  bool IsWithin(int i, int ancestor) const;

 private:
  void Visit(GameObject* object, int parent, Vec2 parent_scale);
  void BlockUnderModal();
  void PlaceWorldPanel(GameObject* root, const WorldView& view, float w, float h);
  void RefreshRoots();

  std::vector<UiNode> nodes_;
  std::vector<ObjectRef> roots_;
  std::vector<std::vector<GameObject*>> child_scratch_;
  size_t depth_ = 0;
  bool roots_dirty_ = false;
  bool seeded_ = false;
  UiNode screen_{};     // the whole screen, canvas units
  UiNode safe_rect_{};  // the safe area, canvas units
  int modal_ = -1;
  std::vector<WorldPanelView> world_panels_;
};

}  // namespace zv

/*
 * Interface objects are made in layers: UiBox creates an object with a rectangle, and UiPicture
 * and UiLabel build on it, each adding one element and returning that element instead of the
 * object. UiCanvas makes the parentless rectangle the rest hangs from, and BuildSceneFadeIn turns
 * such a canvas into a black cover.
 */
#include "scenes/common/ui_build.h"

#include "flow/blackout_display.h"

namespace zv::scenes {

GameObject* UiBox(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                  Vec2 position, Vec2 size) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rect = o->AddComponent<UiRect>();
  rect->anchor = anchor;
  // Pivot and anchor being equal, position is the gap between matching corners: anchor {1, 1} with
  // position {-60, -110} puts the box's top right corner 60 left of and 110 below its parent's.
  rect->pivot = anchor;
  rect->position = position;
  rect->size = size;
  return o;
}

UiImage* UiPicture(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                   Vec2 position, Vec2 size, Color color, const char* sprite) {
  auto* image = UiBox(scene, name, parent, anchor, position, size)->AddComponent<UiImage>();
  image->color = color;
  image->sprite = sprite;
  return image;
}

UiText* UiLabel(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                Vec2 position, Vec2 size, float font_size, Color color, UiText::Align align) {
  auto* text = UiBox(scene, name, parent, anchor, position, size)->AddComponent<UiText>();
  text->font_size = font_size;
  text->color = color;
  text->align = align;
  return text;
}

GameObject* UiCanvas(Scene& scene, const std::string& name, int order) {
  GameObject* o = scene.CreateObject(name);
  auto* rect = o->AddComponent<UiRect>();
  rect->size = {1920, 1080};
  rect->order = order;
  return o;
}

GameObject* BuildSceneFadeIn(Scene& scene, float opacity) {
  // Order 1000 keeps it above canvases that take the default 0.
  GameObject* o = UiCanvas(scene, "blackout_display", 1000);
  o->GetComponent<UiRect>()->full_screen = true;  // the notch too
  auto* image = o->AddComponent<UiImage>();
  image->color = {0, 0, 0, opacity};
  image->raycast_target = false;
  o->AddComponent<game::blackout_display>();
  return o;
}

}  // namespace zv::scenes

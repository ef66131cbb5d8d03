// The city's interface: the find-car button and its error panel, the horn button, and the
// minimap's car icon (a world object under the city, seen by the minimap view).
#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

namespace {

// Uses one value as both anchor and pivot, so pos runs from a point on the parent to the matching
// point on the panel. The result only draws; callers add UiButton where it must respond.
GameObject* Panel(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos,
                  Vec2 size, Color color, const char* sprite = "") {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rect = o->AddComponent<UiRect>();
  rect->anchor = anchor;
  rect->pivot = anchor;
  rect->position = pos;
  rect->size = size;
  auto* image = o->AddComponent<UiImage>();
  image->color = color;
  image->sprite = sprite;
  return o;
}

// Sets no anchor or pivot, so labels keep the UiRect defaults, unlike Panel.
GameObject* Label(Scene& scene, const char* name, GameObject* parent, Vec2 pos, Vec2 size,
                  float font_size, std::string text) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rect = o->AddComponent<UiRect>();
  rect->position = pos;
  rect->size = size;
  auto* t = o->AddComponent<UiText>();
  t->text = std::move(text);
  t->font_size = font_size;
  return o;
}

// The backflash is a child of the icon, so it follows the icon's transform. The layer is set on
// each object separately, and the backflash starts inactive.
void BuildMinimapIcon(Scene& scene, CityObjects& city) {
  GameObject* minimap = scene.CreateObject("minimap");
  city.minimap_icon = scene.CreateObject("minimap_car_icon", minimap);
  city.minimap_icon->set_layer(5);
  city.minimap_backflash = scene.CreateObject("minimap_car_backflash", city.minimap_icon);
  city.minimap_backflash->set_layer(5);
  city.minimap_backflash->SetActive(false);
}

// Needs city.canvas to exist already. Both messages are children of the error panel, so switching
// that one object shows or hides them together.
void BuildFindCar(Scene& scene, CityObjects& city) {
  // Under the minimap, in the right-hand column.
  city.find_car_button = Panel(scene, "button_find_teleport_car", city.canvas, {1, 1}, {-50, -350},
                               {170, 170}, {0.12f, 0.55f, 0.95f, 0.95f}, "find_car");
  city.find_car_button->AddComponent<UiButton>();

  // In the middle, between the seller's speech on the left and the part-found panel.
  city.find_car_error_panel = Panel(scene, "ui_panel_error_find_car", city.canvas, {0.5f, 0.5f},
                                    {20, -30}, {480, 260}, {0.08f, 0.08f, 0.1f, 0.88f});
  city.text_near_road1 = Label(scene, "text_near_road1", city.find_car_error_panel, {0, 55},
                               {440, 110}, 38, "Failed to find the car");
  city.text_near_road2 = Label(scene, "text_near_road2", city.find_car_error_panel, {0, -60},
                               {440, 100}, 32, "Come closer to the road");
}

// Anchored to the canvas's {1, 0} corner, where the find-car button uses {1, 1}; it too needs the
// canvas first.
void BuildHornButton(Scene& scene, CityObjects& city) {
  city.horn_button = Panel(scene, "button_horn", city.canvas, {1, 0}, {-300, 60}, {170, 170},
                           {0.95f, 0.75f, 0.1f, 0.9f}, "horn");
  city.horn_button->AddComponent<UiButton>();
}

}  // namespace

// The canvas must come before the two button builders, which parent their panels to it. Positions
// and sizes are in its 1920 by 1080 units, so a 170-unit button takes about 9% of the width.
void BuildHud(Scene& scene, CityObjects& city) {
  city.canvas = scene.CreateObject("Canvas");
  auto* root = city.canvas->AddComponent<UiRect>();
  root->size = {1920, 1080};
  BuildMinimapIcon(scene, city);
  BuildFindCar(scene, city);
  BuildHornButton(scene, city);
}

}  // namespace zv::city

// The gameplay prompt panel at the top of the game interface and the two prompt triggers:
// number 1 where the player first stands, number 2 beside the car's parking place.
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_elements.h"
#include "prompts/prompts_trigger_controller.h"
#include "prompts/uigame_promt.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

GameObject* Rect(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos,
                 Vec2 size) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rect = o->AddComponent<UiRect>();
  rect->anchor = anchor;
  rect->pivot = anchor;
  rect->position = pos;
  rect->size = size;
  return o;
}

UiText* Text(Scene& scene, const char* name, GameObject* parent, Vec2 pos, Vec2 size,
             float font_size, UiText::Align align) {
  GameObject* o = Rect(scene, name, parent, {0.5f, 0.5f}, pos, size);
  auto* t = o->AddComponent<UiText>();
  t->font_size = font_size;
  t->align = align;
  return t;
}

// In the left column, under the garage and advert buttons and above the walking stick: the
// wallet along the top and the way ahead (the car at the start, the road while driving) stay
// in view. UI_ratio_size shifts the whole panel by its local position on long and pad
// screens.
constexpr Vec2 kPanelSize{600, 320};

void BuildPanel(Scene& scene, GameObject* canvas) {
  // 100 in from the edge: a long screen's fitting moves it 65 further out (UI_ratio_size).
  GameObject* root = Rect(scene, "UI_game_prompt", canvas, {0, 1}, {100, -350}, kPanelSize);
  root->GetComponent<UiRect>()->order = 20;
  auto* panel = root->AddComponent<game::UIGame_promt>();
  root->AddComponent<AudioSource>();
  panel->garage_controller = scene.Find("Garage_controller");

  GameObject* window = Rect(scene, "prompt_window", root, {0.5f, 0.5f}, {0, 0}, kPanelSize);
  auto* back = window->AddComponent<UiImage>();
  back->color = {0.05f, 0.07f, 0.12f, 0.88f};
  back->sprite = "rounded_panel";
  back->raycast_target = false;  // a hint never blocks the controls beneath
  panel->prompt_window = window;
  auto* title =
      Text(scene, "prompt_name_text", window, {0, 120}, {560, 56}, 36, UiText::Align::kCenter);
  title->color = {1.0f, 0.82f, 0.25f, 1};
  panel->prompt_name_text = title;
  panel->prompt_content_text =
      Text(scene, "prompt_content_text", window, {0, -22}, {560, 230}, 28, UiText::Align::kCenter);
  window->SetActive(false);
}

constexpr float kTriggerRadius = 3.0f;  // the player stands in it without aiming for it

void AddTrigger(Scene& scene, const char* name, Vec3 at, int number) {
  GameObject* o = scene.CreateObject(name);
  o->transform().set_position(at);
  o->AddComponent<game::Prompts_trigger_controller>()->prompt_nomber = number;
  auto* volume = o->AddComponent<SphereCollider>();
  volume->is_trigger = true;
  volume->radius = kTriggerRadius;
}

}  // namespace

void BuildPrompts(Scene& scene, CityObjects& city) {
  BuildPanel(scene, city.canvas ? city.canvas : scene.Find("Canvas"));
  if (const auto* start = TheCityPlan().Place("prompt_trigger_start")) {
    AddTrigger(scene, "prompt_trigger_start", start->position, 1);
  }
  if (GameObject* car = scene.Find("main_game_car")) {
    // Beside the driver's door of the car where it is parked at the start of a game.
    const Vec3 door = car->transform().TransformPoint({-2.0f, 0, 0});
    AddTrigger(scene, "prompt_trigger_nearcar", {door.x, TheCityPlan().ground_height, door.z}, 2);
  }
}

}  // namespace zv::city

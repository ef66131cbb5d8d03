/*
 * Builds the advert's picture as a tree of interface elements under one root, then animates it
 * every frame. Build creates the elements and gives the AdOverlay component references to those
 * that change later. Update reads the seconds left from the service, writes the countdown, reveals
 * the close button at zero and moves the house, sun and coins. A press on the button travels by
 * name to the action exposed in Awake, which asks the service to close; the service, not the
 * overlay, decides whether the advert counts as watched.
 */
#include "platform/ads/ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"

namespace zv::ads {

namespace {

UiRect* Rect(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rect = o->AddComponent<UiRect>();
  rect->anchor = anchor;
  // With the pivot in the centre, pos places the middle of the element, and a change of size, as
  // the sun's pulse makes, spreads evenly to all sides.
  rect->pivot = {0.5f, 0.5f};
  rect->position = pos;
  rect->size = size;
  return rect;
}

UiImage* Image(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
               const char* sprite, Color color) {
  UiRect* r = Rect(scene, name, parent, anchor, pos, size);
  auto* image = r->gameObject()->AddComponent<UiImage>();
  image->sprite = sprite;
  image->color = color;
  // Decoration takes no presses; the backdrop, which must take them, gets its own image in Build
  // with this turned on.
  image->raycast_target = false;
  return image;
}

UiText* Text(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
             float font_size, std::string text) {
  UiRect* r = Rect(scene, name, parent, anchor, pos, size);
  auto* t = r->gameObject()->AddComponent<UiText>();
  t->font_size = font_size;
  t->text = std::move(text);
  return t;
}

constexpr float kCoinX[5] = {-640, -320, 0, 330, 650};

}  // namespace

GameObject* AdOverlay::Build(Scene& scene, AdService& service) {
  Scene::BuildScope scope(scene);
  // Larger than any screen's canvas, whatever its shape, so the game never shows at a side.
  UiRect* root = Rect(scene, "advert_fullscreen", nullptr, {0.5f, 0.5f}, {0, 0}, {5000, 2400});
  root->order = kOrder;
  root->full_screen = true;
  root->modal = true;  // nothing under the advert can be pressed, by finger or console
  GameObject* r = root->gameObject();
  auto* backdrop = r->AddComponent<UiImage>();
  backdrop->color = {0.45f, 0.72f, 0.95f, 1};
  backdrop->raycast_target = true;

  auto* overlay = r->AddComponent<AdOverlay>();
  overlay->service_ = &service;
  // Image returns the picture component, but the pulse changes the size, so the UiRect on the same
  // object is fetched back and kept.
  overlay->sun_ = Image(scene, "advert_sun", r, {0.5f, 0.5f}, {620, 330}, {220, 220}, "circle",
                        {1, 0.85f, 0.3f, 1})
                      ->gameObject()
                      ->GetComponent<UiRect>();
  Image(scene, "advert_river", r, {0.5f, 0.5f}, {0, -420}, {5000, 260}, "",
        {0.2f, 0.45f, 0.75f, 1});
  Image(scene, "advert_bank", r, {0.5f, 0.5f}, {0, -250}, {5000, 120}, "", {0.35f, 0.65f, 0.3f, 1});
  overlay->house_ =
      Image(scene, "advert_house", r, {0.5f, 0.5f}, {0, -60}, {420, 420}, "house", {1, 1, 1, 1})
          ->gameObject()
          ->GetComponent<UiRect>();
  // The height of 600 lasts only until the first Update, which sets y from each coin's phase. The
  // x given here stays.
  for (int i = 0; i < 5; ++i) {
    overlay->coins_[i] = Image(scene, "advert_coin", r, {0.5f, 0.5f}, {kCoinX[i], 600}, {90, 90},
                               "coin", {1, 1, 1, 1})
                             ->gameObject()
                             ->GetComponent<UiRect>();
  }
  Text(scene, "advert_title", r, {0.5f, 0.5f}, {0, 380}, {1400, 110}, 84, "ZORVANE ESTATES");
  Text(scene, "advert_tagline", r, {0.5f, 0.5f}, {0, 270}, {1500, 80}, 44,
       "Дом у реки приносит доход  /  A house by the river pays rent");
  Image(scene, "advert_badge", r, {0.5f, 0.5f}, {-820, 470}, {170, 64}, "pill", {0, 0, 0, 0.45f});
  Text(scene, "advert_badge_text", r, {0.5f, 0.5f}, {-820, 470}, {170, 64}, 34, "AD");
  overlay->countdown_ =
      Text(scene, "advert_countdown", r, {0.5f, 0.5f}, {840, 470}, {120, 90}, 60, "");
  // Shares the countdown's spot. It starts inactive, and Update activates it in the same call that
  // blanks the text, so the two do not overlap.
  UiRect* close = Rect(scene, "advert_close", r, {0.5f, 0.5f}, {840, 470}, {110, 110});
  auto* close_image = close->gameObject()->AddComponent<UiImage>();
  close_image->sprite = "close";
  auto* button = close->gameObject()->AddComponent<UiButton>();
  button->on_click = {overlay, "Close", ""};
  overlay->close_button_ = close->gameObject();
  close->gameObject()->SetActive(false);
  return r;
}

void AdOverlay::Awake() {
  // The button's on_click refers to this action by its string, so the two spellings must match.
  Expose("Close", [this] {
    if (service_) service_->Close();
  });
}

void AdOverlay::Update() {
  if (!service_) return;
  shown_for_ += delta_time();
  const double left = service_->seconds_left();
  // Rounded up, so 14.2 s left reads 15 and 0.3 s reads 1; the text goes blank only when the time
  // is really up.
  if (UiText* t = countdown_.get()) t->text = left > 0 ? std::to_string(int(std::ceil(left))) : "";
  if (GameObject* close = close_button_.get(); close && left <= 0 && !close->activeSelf()) {
    close->SetActive(true);
  }
  const float t = static_cast<float>(shown_for_);
  if (UiRect* house = house_.get()) {
    // The base height climbs from -360 to -60 over the first 1.2 s and then holds: at 0.6 s, rise
    // is 0.5 and the base is -210. The sway of 12 either way is added throughout.
    const float rise = std::min(t / 1.2f, 1.0f);
    house->position.y = -360 + 300 * rise + 12 * std::sin(t * 2.0f);
  }
  if (UiRect* sun = sun_.get()) {
    // The size swings between 202 and 238, one pulse in about 2.1 s.
    const float s = 220 + 18 * std::sin(t * 3.0f);
    sun->size = {s, s};
  }
  for (int i = 0; i < 5; ++i) {
    if (UiRect* coin = coins_[i].get()) {
      // Each coin falls 900 units in about 2.2 s (1 / 0.45) and starts again at the top. The 0.2
      // step spreads the five evenly over the fall: at t = 0 the first is at 620 and the fourth,
      // with phase 0.6, at 80.
      const float phase = std::fmod(t * 0.45f + 0.2f * static_cast<float>(i), 1.0f);
      coin->position.y = 620 - 900 * phase;
    }
  }
}

}  // namespace zv::ads

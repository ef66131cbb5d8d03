// The on-screen touch controls, as a phone driving game shows them: pedals, steering arrows,
// handbrake and boost while driving; a walking stick and a jump button on foot. Each is a
// touch control by its name; what holding it does is the player's controls table (car/).
#include "car/game_control.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_joystick.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

namespace {

// Shows the driving controls while the player drives and the walking ones on foot.
class TouchControlsSwitch : public Component {
 public:
  static constexpr const char* kTypeName = "TouchControlsSwitch";
  ObjectRef driving_group;
  ObjectRef walking_group;
  void Start() override { Apply(); }
  void Update() override {
    if (game::GameControl::driving != shown_driving_) Apply();
  }

 private:
  void Apply() {
    shown_driving_ = game::GameControl::driving;
    if (GameObject* g = driving_group.get()) g->SetActive(shown_driving_);
    if (GameObject* g = walking_group.get()) g->SetActive(!shown_driving_);
  }
  bool shown_driving_ = false;
};

GameObject* Group(Scene& scene, const char* name, GameObject* canvas) {
  GameObject* o = scene.CreateObject(name, canvas);
  auto* rect = o->AddComponent<UiRect>();
  rect->anchor = {0, 0};
  rect->pivot = {0, 0};
  rect->size = {0, 0};
  rect->stretch_width = rect->stretch_height = true;  // the controls keep to the screen's edges
  rect->order = -1;                                   // under the game's panels
  return o;
}

GameObject* Control(Scene& scene, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos,
                    Vec2 size, Color color, const char* sprite) {
  GameObject* o = scene.CreateObject(name, parent);
  auto* rect = o->AddComponent<UiRect>();
  rect->anchor = anchor;
  rect->pivot = anchor;
  rect->position = pos;
  rect->size = size;
  auto* image = o->AddComponent<UiImage>();
  image->color = color;
  image->sprite = sprite;
  o->AddComponent<UiButton>();
  return o;
}

}  // namespace

void BuildTouchControls(Scene& scene, CityObjects& city) {
  if (!city.canvas) return;
  GameObject* driving = Group(scene, "touch_controls_driving", city.canvas);
  const Vec2 br{1, 0}, bl{0, 0};
  Control(scene, "button_gas", driving, br, {-50, 50}, {150, 240}, {0.2f, 0.68f, 0.32f, 0.92f},
          "pedal_gas");
  Control(scene, "button_brake", driving, br, {-220, 50}, {150, 180}, {0.86f, 0.26f, 0.2f, 0.92f},
          "pedal_brake");
  Control(scene, "button_handbrake", driving, br, {-390, 50}, {130, 130},
          {0.3f, 0.36f, 0.46f, 0.9f}, "handbrake");
  Control(scene, "button_boost", driving, br, {-220, 260}, {130, 130}, {0.98f, 0.55f, 0.1f, 0.92f},
          "boost");
  Control(scene, "button_steer_left", driving, bl, {50, 50}, {190, 190},
          {0.15f, 0.17f, 0.22f, 0.75f}, "arrow_left");
  Control(scene, "button_steer_right", driving, bl, {270, 50}, {190, 190},
          {0.15f, 0.17f, 0.22f, 0.75f}, "arrow_right");

  GameObject* walking = Group(scene, "touch_controls_walking", city.canvas);
  GameObject* stick = scene.CreateObject("walking_stick", walking);
  auto* rect = stick->AddComponent<UiRect>();
  rect->anchor = rect->pivot = bl;
  rect->position = {70, 60};
  rect->size = {300, 300};
  auto* image = stick->AddComponent<UiImage>();
  image->sprite = "stick_base";
  image->color = {0.1f, 0.12f, 0.16f, 0.45f};
  stick->AddComponent<UiJoystick>();
  Control(scene, "button_jump", walking, br, {-60, 60}, {180, 180}, {0.2f, 0.55f, 0.95f, 0.9f},
          "jump");

  // The horn sits above the pedals, where a thumb reaches it while driving.
  if (city.horn_button) {
    if (auto* horn = city.horn_button->GetComponent<UiRect>()) {
      horn->anchor = horn->pivot = br;
      horn->position = {-50, 320};
      horn->size = {150, 150};
    }
  }
  auto* sw = city.canvas->AddComponent<TouchControlsSwitch>();
  sw->driving_group = driving;
  sw->walking_group = walking;
}

}  // namespace zv::city

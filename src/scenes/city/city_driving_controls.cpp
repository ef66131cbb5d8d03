// The driving interface and every binding between GameControl, the car kit and the player:
// the get-in, get-out, camera-switch, open/close and nitro buttons, the speed text, the nitro
// bar, the player's controls and the camera targets. Runs after the controllers exist.
#include "car/game_control.h"
#include "car/nitro.h"
#include "car/player_controls.h"
#include "flow/game_controller.h"
#include "flow/language_default.h"
#include "platform/carkit/camera_look.h"
#include "platform/carkit/cameras.h"
#include "platform/carkit/character_control.h"
#include "platform/carkit/player_trigger_handler.h"
#include "platform/carkit/vehicle_view.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

namespace {

GameObject* Rect(Scene& s, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* o = s.CreateObject(name, parent);
  auto* r = o->AddComponent<UiRect>();
  r->anchor = anchor;
  r->pivot = anchor;
  r->position = pos;
  r->size = size;
  return o;
}

GameObject* Button(Scene& s, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   Component* target, const char* op, const char* sprite) {
  GameObject* o = Rect(s, name, parent, anchor, pos, size);
  auto* img = o->AddComponent<UiImage>();
  img->sprite = sprite;
  img->color = {0.1f, 0.1f, 0.12f, 0.8f};
  o->AddComponent<UiButton>()->on_click = {target, op, ""};
  return o;
}

// A wide button with its glyph in a square at the left end and its label in the rest, so a
// longer word in either language never runs over the glyph.
UiText* LabelledButton(Scene& s, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos,
                       Vec2 size, Component* target, const char* op, const char* glyph,
                       const char* label_name, float font, std::string label,
                       GameObject** button = nullptr) {
  GameObject* b = Button(s, name, parent, anchor, pos, size, target, op, "button_option");
  const float side = size.y * 0.62f;
  GameObject* icon = Rect(s, (std::string(name) + "_icon").c_str(), b, {0, 0.5f},
                          {size.y * 0.5f - side * 0.5f, 0}, {side, side});
  icon->AddComponent<UiImage>()->sprite = glyph;
  icon->GetComponent<UiImage>()->raycast_target = false;
  const float left = size.y * 0.5f + side * 0.5f + 6;
  GameObject* text = Rect(s, label_name, b, {1, 0.5f}, {-10, 0}, {size.x - left - 10, size.y - 10});
  auto* t = text->AddComponent<UiText>();
  t->text = std::move(label);
  t->font_size = font;
  if (button) *button = b;
  return t;
}

GameObject* Part(GameObject* car, const char* name) { return car->FindChild(name); }

void BindOpenings(game::GameControl& gc, const CityObjects& city) {
  GameObject* car = city.car;
  gc.garage_controller = city.garage_controller;
  gc.main_game_car = car;
  gc.main_game_camera = city.camera;
  gc.open_baggage_trigger = Part(car, "open_baggage_trigger");
  gc.open_bonnet_trigger = Part(car, "open_bonnet_trigger");
  gc.open_FR_door_trigger = Part(car, "open_FR_door_trigger");
  gc.open_BR_door_trigger = Part(car, "open_BR_door_trigger");
  gc.open_BL_door_trigger = Part(car, "open_BL_door_trigger");
  gc.car_baggage = Part(car, "car_baggage");
  gc.car_bonnet = Part(car, "car_bonnet");
  gc.car_FR_door = Part(car, "car_FR_door");
  gc.car_BR_door = Part(car, "car_BR_door");
  gc.car_BL_door = Part(car, "car_BL_door");
  gc.openDoor = Part(car, "openDoor")->GetComponent<AudioSource>();
  gc.closeDoor = Part(car, "closeDoor")->GetComponent<AudioSource>();
}

// The language the city starts in, before the garage has read it: the scene's own words
// are written in it, so nothing shows English in a Russian game until its first refresh.
bool StartsInRussian(const Scene& s) {
  return game::StartLanguage(s.engine().store(), s.engine().device().system_language) == 1;
}

GameObject* BuildButtons(Scene& s, game::GameControl& gc, const CityObjects& city) {
  GameObject* canvas = city.canvas;
  // Beside the column of jump and horn on the right, under the thumb.
  GameObject* get_in = nullptr;
  gc.button_incar_text = LabelledButton(s, "getInVehicle", canvas, {1, 0}, {-330, 150}, {300, 120},
                                        &gc, "GetInVehicle", "drive", "button_incar_text", 38,
                                        StartsInRussian(s) ? "за руль" : "drive", &get_in);
  get_in->SetActive(false);
  GameObject* open = nullptr;
  gc.openbut_text =
      LabelledButton(s, "button_open_carElements", canvas, {1, 0}, {-330, 290}, {340, 110}, &gc,
                     "Open_Car_Elements", "door_open", "openbut_text", 32, "", &open);
  open->SetActive(false);
  gc.getInVehicle = get_in;
  gc.button_open_carElements = open;

  // The driving panel: shown while the player drives. The top right corner is the
  // minimap's and the top centre the wallet's, so get-out and the camera switch sit just
  // left of the map and the speed at the bottom centre, between steering and pedals.
  GameObject* panel = Rect(s, "ui_driving_panel", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel->GetComponent<UiRect>()->stretch_width = true;
  panel->GetComponent<UiRect>()->stretch_height = true;
  GameObject* get_out = nullptr;
  UiText* get_out_text =
      LabelledButton(s, "button_get_out_vehicle", panel, {1, 1}, {-350, -30}, {250, 110}, &gc,
                     "GetOutVehicle", "exit", "button_get_out_text", 36, "", &get_out);
  // Under get-out, left of the map: the top centre belongs to the wallet and the hints, the
  // top left to the garage and advert buttons.
  Button(s, "button_camera_switch", panel, {1, 1}, {-350, -150}, {110, 110}, &gc, "CameraSwitch",
         "camera");
  GameObject* speed = Rect(s, "speed_text", panel, {0.5f, 0}, {0, 50}, {360, 90});
  auto* plate = speed->AddComponent<UiImage>();
  plate->sprite = "rounded_panel";
  plate->color = {0.08f, 0.09f, 0.12f, 0.55f};
  plate->raycast_target = false;
  auto* speed_text = speed->AddComponent<UiText>();
  speed_text->font_size = 52;

  auto* nitro = city.car->GetComponent<game::Nitro>();
  // Left of the boost, above the handbrake.
  GameObject* nitro_button = Button(s, "nitro_button", panel, {1, 0}, {-380, 220}, {140, 140},
                                    nitro, "Nitro_begin", "nitro");
  // The bar shows in the button's place while the boost lasts.
  GameObject* nitro_panel = Rect(s, "nitro_panel", panel, {1, 0}, {-380, 270}, {300, 40});
  GameObject* line = Rect(s, "nitro_panel_line", nitro_panel, {0, 0.5f}, {0, 0}, {300, 40});
  line->AddComponent<UiImage>()->color = {0.2f, 0.7f, 1.0f, 1};
  nitro->nitro_button = nitro_button;
  nitro->nitro_panel = nitro_panel;
  nitro->nitro_panel_line = line;

  auto* view = city.car->AddComponent<VehicleView>();
  view->car = city.car;
  view->get_out_button = get_out;
  view->driving_panel = panel;
  view->speed_text = speed_text;
  view->get_out_text = get_out_text;
  return get_out;
}

}  // namespace

void BuildDrivingControls(Scene& scene, CityObjects& city) {
  auto* gc = city.game_control->GetComponent<game::GameControl>();
  BindOpenings(*gc, city);
  GameObject* get_out = BuildButtons(scene, *gc, city);
  auto* walker = city.player->GetComponent<CharacterControl>();
  walker->camera = city.camera;
  city.player->GetComponent<PlayerTriggerHandler>()->main_camera = city.camera;
  auto* vc = city.camera->GetComponent<VehicleCamera>();
  vc->switch_points = {city.car->FindChild("camera_point_1"),
                       city.car->FindChild("camera_point_2")};
  game::ControlTargets targets;
  targets.game_control = gc;
  targets.walker = walker;
  targets.horn = city.game_controller->GetComponent<game::Game_controller>();
  targets.get_out_button = get_out;
  targets.look = city.camera->GetComponent<CameraLook>();
  game::DefinePlayerControls(scene.engine().input(), targets);
}

}  // namespace zv::city

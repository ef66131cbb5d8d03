// The city's controllers and every binding between them and the objects the other
// builders made, as a scene editor would have bound them.
#include "car/game_control.h"
#include "flow/game_controller.h"
#include "garage/garage_controller.h"
#include "platform/carkit/vehicle_view.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui_elements.h"
#include "scenes/city/city_objects.h"
#include "scenes/city/city_plan.h"

namespace zv::city {

namespace {

// Copies pointers as they stand now, so the car, camera, player and interface objects have to be
// in CityObjects before this runs; the car and both horn objects are dereferenced without a null
// check.
void BindGameController(game::Game_controller& gc, const CityObjects& city) {
  gc.main_camera = city.camera;
  gc.main_game_car = city.car;
  gc.main_character_man = city.player;
  gc.minimap_car_icon = city.minimap_icon;
  gc.minimap_car_backflash = city.minimap_backflash;
  // The lists are appended to, not replaced, so binding the same controller twice would enter each
  // point twice.
  for (GameObject* p : city.teleport_points) gc.teleport_points.push_back(p);
  const CityPlan& plan = TheCityPlan();
  // Every bed gets the same height, the plan's ground height, beside its own two corners.
  for (const WaterPlan& w : plan.water) gc.river_beds.push_back({w.min, w.max, plan.ground_height});
  for (GameObject* p : city.bank_points) gc.bank_points.push_back(p);
  gc.button_find_teleport_car = city.find_car_button;
  gc.ui_panel_error_find_car = city.find_car_error_panel;
  gc.horn = city.horn->GetComponent<AudioSource>();
  gc.horn_2 = city.horn_2->GetComponent<AudioSource>();
  // This link runs the other way, from the car to the controller, and is left out when the car has
  // no WaterReset.
  if (auto* water = city.car->GetComponent<WaterReset>()) water->before_reload = &gc;
}

// The horn button is a touch control of the player's controls (held, not clicked).
void BindButtons(game::Game_controller& gc, const CityObjects& city) {
  // The handler is given as text, so renaming the method without changing this string still
  // compiles.
  city.find_car_button->GetComponent<UiButton>()->on_click = {&gc, "ButtonTeleportMainCar", ""};
}

}  // namespace

// Stores the three new objects in city, where BuildDrivingControls reads them; BuildGarage instead
// finds "Garage_controller" by its name, so that name has to stay.
void BuildControllers(Scene& scene, CityObjects& city) {
  city.game_control = scene.CreateObject("GameControl");
  city.game_control->AddComponent<game::GameControl>()->controlMode = game::ControlMode::touch;

  city.garage_controller = scene.CreateObject("Garage_controller");
  auto* garage = city.garage_controller->AddComponent<game::Garage_controller>();
  garage->text_near_road1 = city.text_near_road1->GetComponent<UiText>();
  garage->text_near_road2 = city.text_near_road2->GetComponent<UiText>();

  city.game_controller = scene.CreateObject("Game_controller");
  auto* gc = city.game_controller->AddComponent<game::Game_controller>();
  BindGameController(*gc, city);
  BindButtons(*gc, city);
}

}  // namespace zv::city

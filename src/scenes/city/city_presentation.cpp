// The city's presentation pieces: fitting the garage panels and the prompt panel to the
// screen, the cameras' per-layer drawing distances, and the garage view's swipe pivot.
// Runs after every other city builder: it binds what they made.
#include "flow/garage_camera_rotate.h"
#include "flow/layer_distance.h"
#include "flow/ui_ratio_size.h"
#include "garage/garage_controller.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "scenes/city/city_cull_layers.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

namespace {

void BuildScreenFitting(Scene& scene, const game::Garage_controller& g) {
  auto* fit = scene.CreateObject("ui_ratio_size")->AddComponent<game::UI_ratio_size>();
  fit->Panel_upgrade_elements = g.ui_upgradepanel;
  fit->Panel_left_feature = g.ui_leftfeaturepanel;
  fit->Panel_buttons_group = g.ui_mainpanel;
  fit->Panel_DOWN_mainpanel_garage = g.ui_tuningpanel;
  fit->int_shop_panel = g.ui_shoppanel;
  fit->int_setting_panel = g.ui_settingpanel;
}

// The garage camera turns around the display car: it hangs under a pivot standing on the
// car, and the garage shows and hides the pivot with the camera on it.
void BuildGarageSwipe(Scene& scene, game::Garage_controller& g) {
  GameObject* camera = scene.Find("garage_camera");
  GameObject* car = scene.Find("garage_car");
  if (!camera || !car || !camera->parent()) return;
  GameObject* pivot = scene.CreateObject("garage_camera_pivot", camera->parent());
  pivot->transform().set_position(car->transform().position());
  camera->SetParent(pivot);
  camera->SetActive(true);
  pivot->SetActive(false);
  pivot->AddComponent<game::GarageCameraRotate>();
  g.garage_camera = pivot;
}

void AddLayerDistances(GameObject* camera_object) {
  if (!camera_object || !camera_object->GetComponent<Camera>()) return;
  camera_object->AddComponent<game::Layer_Distance>()->distances = CullLayerDistances();
}

}  // namespace

void BuildPresentation(Scene& scene, CityObjects& city) {
  AssignCullLayers(scene);
  AddLayerDistances(city.camera);
  AddLayerDistances(scene.Find("garage_camera"));
  GameObject* controller = scene.Find("Garage_controller");
  auto* garage = controller ? controller->GetComponent<game::Garage_controller>() : nullptr;
  if (!garage) return;
  BuildScreenFitting(scene, *garage);
  BuildGarageSwipe(scene, *garage);
}

}  // namespace zv::city

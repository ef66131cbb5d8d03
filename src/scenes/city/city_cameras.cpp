// "Main Camera" carries both of the car kit's cameras: the player camera on foot and the
// vehicle camera, enabled only while driving; and the player's look, which turns them.
#include "platform/carkit/camera_look.h"
#include "platform/carkit/cameras.h"
#include "platform/engine/game_object.h"
#include "scenes/city/city_objects.h"

namespace zv::city {

void BuildCameras(Scene& scene, CityObjects& city) {
  GameObject* cam = scene.CreateObject("Main Camera");
  cam->set_tag("MainCamera");
  cam->transform().set_position(city.player->transform().position() + Vec3(0, 3, -6));
  auto* follow = cam->AddComponent<PlayerCamera>();
  follow->target = city.player;
  auto* vehicle = cam->AddComponent<VehicleCamera>();
  vehicle->target = city.car;
  vehicle->set_enabled(false);
  cam->AddComponent<CameraLook>();
  city.camera = cam;
}

}  // namespace zv::city

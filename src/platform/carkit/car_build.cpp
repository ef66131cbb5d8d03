/*
 * Assembles a drivable car: BuildCar creates and poses the object, then BuildCarOn puts the
 * collider, body, wheels and controller on it. Each wheel is two separate children of the car, a
 * collider and a visible pivot, joined through wheel_model so the controller can move the pivot.
 */
#include "platform/carkit/car_build.h"

#include "platform/carkit/car_controller.h"
#include "platform/carkit/wheel_collider.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace zv {

namespace {

struct WheelPlace {
  const char* code;
  float side;  // +1 right, -1 left
  bool front;
};
constexpr WheelPlace kWheels[] = {
    {"FR", 1, true}, {"FL", -1, true}, {"BR", 1, false}, {"BL", -1, false}};

}  // namespace

GameObject* BuildCar(Scene& scene, const CarBuild& def, GameObject* parent) {
  GameObject* car = scene.CreateObject(def.name, parent);
  car->transform().set_position(def.position);
  car->transform().set_euler_angles({0, def.yaw, 0});
  BuildCarOn(*car, def);
  return car;
}

void BuildCarOn(GameObject& root, const CarBuild& def) {
  Scene& scene = root.scene();
  GameObject* car = &root;
  car->set_tag(def.tag);
  car->set_layer(def.layer);
  auto* box = car->AddComponent<BoxCollider>();
  box->size = def.body_size;
  box->center = {0, def.body_lift, 0};
  box->friction = 0.3f;
  auto* body = car->AddComponent<RigidBody>();
  body->mass = def.mass;
  body->angularDrag = 0.3f;
  for (const WheelPlace& w : kWheels) {
    const float z = w.front ? def.axle_front : def.axle_back;
    const Vec3 mount{w.side * def.track_half, def.mount_height, z};
    GameObject* wc = scene.CreateObject(std::string("wheel_") + w.code + "WheelCollider", car);
    wc->transform().set_local_position(mount);
    auto* wheel = wc->AddComponent<WheelCollider>();
    wheel->radius = def.wheel_radius;
    wheel->suspension_distance = def.suspension_distance;
    // The front axle steers and the rear axle takes the handbrake, so the two roles never share a
    // wheel.
    wheel->steers = w.front;
    wheel->handbrake = !w.front;
    GameObject* model = scene.CreateObject(std::string("wheel_") + w.code, car);
    // The pivot starts half the suspension travel below the mount: with the defaults, 0.05 - 0.18
    // puts it at -0.13 until the controller's LateUpdate places it.
    model->transform().set_local_position(mount - Vec3(0, def.suspension_distance * 0.5f, 0));
    wheel->wheel_model = model;
  }
  car->AddComponent<CarController>();
}

}  // namespace zv

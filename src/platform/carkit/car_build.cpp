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

GameObject* BuildCar(Scene& scene, const CarBuild& spec, GameObject* parent) {
  GameObject* car = scene.CreateObject(spec.name, parent);
  car->set_tag(spec.tag);
  car->set_layer(spec.layer);
  car->transform().set_position(spec.position);
  car->transform().set_euler_angles({0, spec.yaw, 0});
  auto* box = car->AddComponent<BoxCollider>();
  box->size = spec.body_size;
  box->center = {0, spec.body_lift, 0};
  box->friction = 0.3f;
  auto* body = car->AddComponent<RigidBody>();
  body->mass = spec.mass;
  body->angularDrag = 0.3f;
  for (const WheelPlace& w : kWheels) {
    const float z = w.front ? spec.axle_front : spec.axle_back;
    const Vec3 mount{w.side * spec.track_half, spec.mount_height, z};
    GameObject* wc = scene.CreateObject(std::string("wheel_") + w.code + "WheelCollider", car);
    wc->transform().set_local_position(mount);
    auto* wheel = wc->AddComponent<WheelCollider>();
    wheel->radius = spec.wheel_radius;
    wheel->suspension_distance = spec.suspension_distance;
    wheel->steers = w.front;
    wheel->handbrake = !w.front;
    GameObject* model = scene.CreateObject(std::string("wheel_") + w.code, car);
    model->transform().set_local_position(mount - Vec3(0, spec.suspension_distance * 0.5f, 0));
    wheel->wheel_model = model;
  }
  car->AddComponent<CarController>();
  return car;
}

}  // namespace zv

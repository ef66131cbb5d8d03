// A real engine over an in-memory store with a camera, for the pickup tests.
#pragma once

#include <functional>
#include <memory>

#include "garage/garage_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/store.h"

namespace zv::game::testing {

struct PickupWorld {
  PickupWorld() {
    log.SilenceStderr();
    Garage_controller::moneys = 0;
    Garage_controller::gold_parts = 0;
  }
  // Builds scene 0: "Main Camera" at `camera_at`, then `build`; runs no frame.
  void Load(std::function<void(Scene&)> build, Vec3 camera_at = {0, 2, -5}) {
    engine.RegisterScene(0, [build, camera_at](Scene& s) {
      s.CreateObject("Main Camera")->transform().set_position(camera_at);
      build(s);
    });
    engine.LoadSceneNow(0);
  }
  // The real physics service, for tests that walk and drive into triggers.
  void AddPhysics() { engine.AddService<PhysicsWorld>(); }
  // A kinematic sphere tagged `tag`; with `collider_on_child` its collider hangs under it,
  // the way a car's body colliders do.
  static GameObject* Mover(Scene& s, const char* name, const char* tag, Vec3 at,
                           bool collider_on_child = false) {
    GameObject* o = s.CreateObject(name);
    o->set_tag(tag);
    o->transform().set_position(at);
    GameObject* holder = collider_on_child ? s.CreateObject("body_collider", o) : o;
    holder->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* body = o->AddComponent<RigidBody>();
    body->isKinematic = true;
    return o;
  }
  void Step(double dt = 1.0 / 50) { engine.Frame(dt); }
  void Run(double seconds, double dt = 1.0 / 50) {
    const double end = engine.time().now + seconds - 1e-9;
    while (engine.time().now < end) engine.Frame(dt);
  }
  double now() const { return engine.time().now; }
  Random& random() { return engine.random(); }
  Scene& scene() { return engine.scene(); }
  int Count(const char* name) {
    int n = 0;
    for (GameObject* o : scene().objects()) n += !o->destroy_pending() && o->name() == name;
    return n;
  }
  // Those shown (a kept sound is hidden while it waits for the next pickup).
  int CountShown(const char* name) {
    int n = 0;
    for (GameObject* o : scene().objects())
      n += !o->destroy_pending() && o->activeInHierarchy() && o->name() == name;
    return n;
  }

  Log log;
  std::unique_ptr<Store> store = Store::OpenInMemory(log);
  Engine engine{log, *store};
};

}  // namespace zv::game::testing

// A real engine with the real physics service and a scene built by each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/store.h"

namespace zv::testing {

// The engine is built on log_ and store_, so both are declared before it and outlive it. world_ is
// a plain pointer to the engine's service.
class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() : store_(Store::OpenInMemory(log_)) {
    log_.SilenceStderr();
    engine_ = std::make_unique<Engine>(log_, *store_);
    world_ = engine_->AddService<PhysicsWorld>();
  }

  // May be called again within a test to start over; take object pointers afresh from the new
  // builder call.
  void Build(std::function<void(Scene&)> builder) {
    engine_->RegisterScene(0, std::move(builder));
    engine_->LoadSceneNow(0);
  }
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number doesn't lose
  // one.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds * 50 + 0.5);
    for (int i = 0; i < frames; ++i) engine_->Frame(0.02);
  }

  // y is the top surface: the box is 1 m thick, so y = 20 puts its centre at 19.5.
  static GameObject* Ground(Scene& s, float y = 0) {
    GameObject* g = s.CreateObject("ground");
    g->transform().set_position({0, y - 0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {400, 1, 400};
    return g;
  }
  static GameObject* Ball(Scene& s, const char* name, Vec3 at, float radius = 0.5f,
                          float mass = 1) {
    GameObject* o = s.CreateObject(name);
    o->transform().set_position(at);
    o->AddComponent<SphereCollider>()->radius = radius;
    o->AddComponent<RigidBody>()->mass = mass;
    return o;
  }

  Log log_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Engine> engine_;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace zv::testing

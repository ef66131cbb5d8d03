// A real engine, real physics and a flat test ground for the car kit's tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/carkit/car_build.h"
#include "platform/carkit/car_controller.h"
#include "platform/carkit/driving_bridge.h"
#include "platform/carkit/wheel_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/store.h"

namespace zv::testing {

// A driving bridge whose values the test sets directly.
struct TestBridge : DrivingBridge {
  // The defaults describe a driver seated in the car with every control at rest, so assigning a
  // fresh TestBridge releases everything at once. Pulling back is negative, from 0 to -1.
  float fwd = 0, back = 0, steer = 0;
  bool hand = false, shift = false, in_car_ = true, jump = false, exit_ok = true, russian = false;
  int state = 0;
  bool opening = false;
  GameObject* get_in = nullptr;
  float accel_forward() const override { return fwd; }
  float accel_back() const override { return back; }
  float steer_amount() const override { return steer; }
  bool handbrake() const override { return hand; }
  bool boost() const override { return shift; }
  bool in_car() const override { return in_car_; }
  bool TakeJump() override {
    // Reading the jump clears it, so one press set by a test is handed out once.
    const bool j = jump;
    jump = false;
    return j;
  }
  bool exit_allowed() const override { return exit_ok; }
  bool russian_texts() const override { return russian; }
  void SetOpenCarState(int s) override { state = s; }
  bool opening_running() const override { return opening; }
  GameObject* get_in_button() const override { return get_in; }
};

class KitFixture : public ::testing::Test {
 public:
  KitFixture() : store_(Store::OpenInMemory(log_)) {
    log_.SilenceStderr();
    engine_ = std::make_unique<Engine>(log_, *store_);
    world_ = engine_->AddService<PhysicsWorld>();
    // The kit is given a pointer to a member of this fixture, so the destructor must take it back
    // before bridge_ goes away.
    DrivingBridge::Install(&bridge_);  // the kit reads the player's inputs only from a bridge
  }
  ~KitFixture() override { DrivingBridge::Uninstall(&bridge_); }

  void Build(std::function<void(Scene&)> extra) {
    // The scene builder keeps its own copy of extra, but callers capture local variables by
    // reference. That works because the load follows at once; loading scene 0 again after the
    // caller has returned would write to dead variables.
    engine_->RegisterScene(0, [this, extra](Scene& s) {
      GameObject* g = s.CreateObject("ground");
      g->set_tag("Ground");
      // The ground reaches 1500 m each way, so a car starting at z = -1000 has 2500 m ahead. At
      // 180 km/h, which is 50 m/s, 40 s take at most 2000 m of it.
      g->AddComponent<MeshCollider>()->AddFlat({-1500, -1500}, {1500, 1500}, 0);
      extra(s);
    });
    engine_->LoadSceneNow(0);
  }
  GameObject* BuildOneCar(float power = 150, float limit = 180, float suspension = 0.36f) {
    GameObject* car = nullptr;
    Build([&](Scene& s) {
      CarBuild def;
      def.position = {0, 0.8f, -1000};
      def.suspension_distance = suspension;
      car = BuildCar(s, def);
      auto* cc = car->GetComponent<CarController>();
      cc->engine_power = power;
      cc->max_forward_speed_kmh = limit;
    });
    // The inputs are live during these two seconds, so release the pedals before building or the
    // car drives off instead of settling.
    Run(2);  // settle on the suspension
    return car;
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.1 s gives 5 frames even if the product falls
    // slightly short. Less than 0.01 s runs none.
    const int frames = static_cast<int>(seconds * 50 + 0.5);
    for (int i = 0; i < frames; ++i) engine_->Frame(0.02);
  }
  // The driver's inputs through the bridge: the pedals full on or off, the steering.
  void Gas(bool down) { bridge_.fwd = down ? 1.0f : 0.0f; }
  void BackPedal(bool down) { bridge_.back = down ? -1.0f : 0.0f; }
  void Steer(float amount) { bridge_.steer = amount; }
  void Handbrake(bool on) { bridge_.hand = on; }
  static CarController& Ctl(GameObject* car) { return *car->GetComponent<CarController>(); }
  // Seconds of full throttle from rest until the car reaches `kmh`; -1 if it never does.
  double TimeTo(GameObject* car, float kmh, double limit = 60) {
    Gas(true);
    for (int i = 0; i < limit * 50; ++i) {
      engine_->Frame(0.02);
      if (Ctl(car).speed_kmh() >= kmh) {
        // The gas is released on success and on failure, so a test that wants to keep driving must
        // press it again.
        Gas(false);
        // The speed is read after the frame has run, so reaching it in the first one counts as
        // 0.02 s, not 0.
        return (i + 1) * 0.02;
      }
    }
    Gas(false);
    return -1;
  }

  // Order matters here: the store uses the log and the engine uses both, so they are declared
  // first and destroyed last.
  Log log_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Engine> engine_;
  PhysicsWorld* world_ = nullptr;
  TestBridge bridge_;
};

inline float Yaw(GameObject* o) {
  const Vec3 f = o->transform().forward();
  // Facing +z is 0 and facing +x is 90 degrees. The result jumps between 180 and -180, so compare
  // two yaws with DeltaAngle, not by subtracting.
  return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace zv::testing

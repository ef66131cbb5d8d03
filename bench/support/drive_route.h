// A drive through the city for benches that measure frames while driving: the player walks
// to the car, gets in with the on-screen button's command, and drives a loop of streets
// around the old town (east along avenue_central, north up street_market, west along
// avenue_north, south down street_old), keeping to the right, slowing for the corners and
// steering toward a point a little ahead on the road, through the same named controls a
// player's fingers hold. Coins on the road are collected on the way; new things come into
// view all along. The loop is about 2 km long: a minute and a half at town speed.
// bench/render/driving_route.cfg drives the same loop from the console, for any build.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/carkit/car_controller.h"
#include "platform/carkit/driving_bridge.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigid_body.h"

namespace bench {

class DriveRoute {
 public:
  // Gets the player into the car (frames of `dt` pass meanwhile). False when the city has
  // no car or the player could not get in.
  bool Board(zv::Engine& e, double dt) {
    zv::Scene& s = e.scene();
    zv::GameObject* door = s.Find("handle_trigger");
    car_ = s.Find("main_game_car");
    if (!door || !car_) return false;
    controller_ = car_->GetComponent<zv::CarController>();
    const zv::Vec3 at = door->transform().position();
    e.console().Execute("teleport main_character_man " + std::to_string(at.x) + " " +
                        std::to_string(at.y) + " " + std::to_string(at.z));
    Run(e, 0.5, dt);
    e.console().Execute("click getInVehicle");
    Run(e, 1.0, dt);
    leg_ = 0;
    zv::DrivingBridge* bridge = zv::DrivingBridge::current();
    return controller_ != nullptr && bridge && bridge->in_car();
  }

  // Holds the pedals and the steering for the coming frame.
  void Steer(zv::Engine& e) {
    const zv::Vec3 p3 = car_->transform().position();
    const zv::Vec2 p{p3.x, p3.z};
    const zv::Vec2 from = kCorners[leg_], to = kCorners[(leg_ + 1) % kCornerCount];
    const zv::Vec2 dir = glm::normalize(to - from);
    const zv::Vec2 right{dir.y, -dir.x};
    const float along = glm::dot(p - from, dir);
    const float left_to_go = glm::length(to - from) - along;
    if (left_to_go < kTurnAt) {
      leg_ = (leg_ + 1) % kCornerCount;
      ++legs_done_;
      return Steer(e);
    }
    const zv::Vec2 aim = from + dir * (along + kLookAhead) + right * kKeepRight;
    const float speed = controller_->forward_speed_kmh();
    // Stuck against something (a prop, a parked car, a kerb at a corner): back off with the
    // wheels turned the other way, then go on.
    stuck_frames_ = std::abs(speed) < 2.0f ? stuck_frames_ + 1 : 0;
    if (stuck_frames_ > kStuckAfter) {
      backing_frames_ = kBackFor;
      stuck_frames_ = 0;
    }
    const zv::Vec3 f3 = car_->transform().forward();
    const zv::Vec2 facing = glm::normalize(zv::Vec2{f3.x, f3.z});
    const zv::Vec2 want = glm::normalize(aim - p);
    // Positive when the aim lies to the car's right.
    const float cross = want.x * facing.y - want.y * facing.x;
    const float angle = std::atan2(cross, glm::dot(want, facing));
    const float steer = std::clamp(angle * 2.5f, -1.0f, 1.0f);
    if (backing_frames_ > 0) {
      --backing_frames_;
      e.input().Hold("steer", -steer);
      e.input().Hold("accel_forward", 0.0f);
      e.input().Hold("accel_back", 1.0f);
      return;
    }
    e.input().Hold("steer", steer);
    const float target = left_to_go < kSlowFor ? kCornerKmh : kCruiseKmh;
    e.input().Hold("accel_forward", speed < target ? 1.0f : 0.0f);
    e.input().Hold("accel_back", speed > target + 12.0f ? 1.0f : 0.0f);
  }

  // Puts the car back at rest at the start of the loop, so runs can cover the same ground.
  void Restart(zv::Engine& e, double dt) {
    const zv::Vec2 start = kCorners[0] + zv::Vec2{0, -kKeepRight} - zv::Vec2{30, 0};
    car_->transform().set_position({start.x, 20.8f, start.y});
    car_->transform().set_rotation(zv::EulerToQuat({0, 90, 0}));
    if (auto* body = car_->GetComponent<zv::RigidBody>()) {
      body->set_velocity({0, 0, 0});
      body->set_angular_velocity({0, 0, 0});
    }
    e.input().Release("steer");
    e.input().Release("accel_forward");
    e.input().Release("accel_back");
    leg_ = 0;
    Run(e, 0.5, dt);
  }

  // The leg of the loop being driven (0 to 3) and how many legs were finished so far.
  int leg() const { return leg_; }
  int legs_done() const { return legs_done_; }

 private:
  static void Run(zv::Engine& e, double seconds, double dt) {
    for (double t = 0; t < seconds; t += dt) e.Frame(dt);
  }

  static constexpr int kCornerCount = 4;
  static constexpr zv::Vec2 kCorners[kCornerCount] = {
      {800, 1000}, {1400, 1000}, {1400, 1400}, {800, 1400}};
  static constexpr float kKeepRight = 3.0f;  // metres right of the centre line
  static constexpr float kLookAhead = 14.0f;
  static constexpr float kTurnAt = 9.0f;    // metres before a corner the next leg begins
  static constexpr float kSlowFor = 45.0f;  // metres before a corner
  static constexpr float kCruiseKmh = 55.0f;
  static constexpr float kCornerKmh = 22.0f;
  static constexpr int kStuckAfter = 90;  // frames at a standstill
  static constexpr int kBackFor = 80;     // frames

  zv::GameObject* car_ = nullptr;
  zv::CarController* controller_ = nullptr;
  int leg_ = 0;
  int legs_done_ = 0;
  int stuck_frames_ = 0;
  int backing_frames_ = 0;
};

}  // namespace bench

// The kit's traffic driver: the AI input of a traffic car's CarController (the same ray-cast
// car as the player's). Before every physics step it follows its lane at the lane's speed,
// steering onto a point a little ahead on its path; it slows for the bends of the junction
// moves, picks a legal move at each junction, stops at red and amber lights it can stop for,
// gives way to the higher road and to every move already under way that its own would cross
// or merge into, keeps a safe gap to the car ahead (along the lanes, and by a short sphere
// cast for what is not on them: the player's car, a car pushed aside), and stops for a
// person or the player's car in its way. It only ever brakes, steers and drives: the car
// moves under physics and is never placed. Stuck for several seconds, it backs up and drives
// on, or is removed when no camera sees it.
#pragma once

#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv {

class CarController;
class MeshRenderer;
class RigidBody;
class TrafficLanes;

// What holds a traffic car back, for the console and the tests.
enum class TrafficHold { kNone, kLeader, kLight, kGiveWay, kObstacle, kPerson, kDeadEnd, kBacking };

class TrafficDriver : public Component, public TrafficReusable {
 public:
  static constexpr const char* kTypeName = "TrafficDriver";
  const FieldTable* readable_fields() const override;

  static constexpr float kStuckSeconds = 6;
  static constexpr float kBackingSeconds = 2;
  static constexpr float kComfortBrake = 3.0f;   // m/s^2 for lights, junctions and bends
  static constexpr float kHardBrake = 7.5f;      // m/s^2 when something is suddenly in the way
  static constexpr float kStandstillGap = 2.5f;  // metres bumper to bumper when stopped
  static constexpr float kHeadway = 1.2f;        // seconds of gap at speed
  static constexpr int kPhysicsLayer = 11;       // traffic cars' colliders
  static constexpr int kPlayerCarLayer = 8;

  Ref<TrafficSpawner> traffic;  // the spawner: its lanes, the other cars, the player
  Ref<MeshRenderer> body;       // seen by a camera: a stuck car stays rather than vanish
  int segment = -1;             // its lane or junction move on the lanes
  float along = 0;              // metres along it
  int next_connector = -1;      // the move chosen at the end of its lane (-1: a dead end)
  int holding = -1;             // the junction move it has begun (crossing moves wait)
  float target_speed = 0;       // m/s, as last decided
  float stuck_time = 0;
  int hold = 0;         // a TrafficHold
  bool parked = false;  // stands on its brakes (a test's stopped car)
  int bumps = 0;        // touches with other vehicles

  // Puts the driver on a lane; the car must already stand there.
  void Place(int lane, float s);
  const TrafficLanes* lanes() const;
  float half_length() const { return half_length_; }
  float half_width() const { return half_width_; }
  Vec2 position2() const;
  // The segment after `seg` on this driver's path (-1 when none is chosen yet).
  int After(int seg) const;

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnCollisionEnter(const Collision& c) override;
  // Brought back from the spawner's pool: off every lane, nothing held, nothing counted.
  void OnReuse() override;

 private:
  friend class TrafficSpawner;
  void Advance(const TrafficLanes& lanes, Vec2 pos);
  void ChooseExit(const TrafficLanes& lanes);
  float LeaderLimit(const TrafficLanes& lanes, float v) const;
  // True when `d` is a car ahead on this driver's path (`path`: its segment and the next two)
  // and on its lane's line, so the look along the lanes sees it.
  bool FollowsOnLane(const TrafficLanes& lanes, const TrafficDriver* d, const int (&path)[3]) const;
  float JunctionLimit(const TrafficLanes& lanes, float v);
  float ObstacleLimit(const TrafficLanes& lanes, Vec2 pos, Vec2 fwd, float v);
  bool MayEnter(const TrafficLanes& lanes, float v) const;
  Vec2 LookAhead(const TrafficLanes& lanes, float distance) const;
  void Drive(float v, float want, Vec2 pos, Vec2 fwd, Vec2 target);
  // True when the car has been removed.
  bool Recover(float dt, float v, float want);

  CarController* car_ = nullptr;
  RigidBody* rb_ = nullptr;
  float half_length_ = 2.2f, half_width_ = 0.9f;
  float wheelbase_ = 2.65f;
  float backing_ = 0;
  float obstacle_gap_ = 1e9f;  // metres to the nearest thing in the way, from the last look
  float person_gap_ = 1e9f;
  int tick_ = 0;
  int index_ = -1;  // in the spawner's list of drivers
};

}  // namespace zv

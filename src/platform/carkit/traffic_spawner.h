// The kit's traffic and pedestrian spawner: keeps the player reference (the walker, or the
// car while driving), tops pedestrians up to their maximum at navigation-mesh points of the
// walking area in a ring around the player, preferring points the camera does not see, tops
// traffic cars up at lane points in a ring of their own (favouring the sides ahead of a player
// on the move), out of the camera's view, with room
// ahead and behind, and counts the live ones. It holds the lanes the cars drive on and the
// list of its cars' drivers, which each driver joins when it starts and leaves when it goes. A
// spawned copy carries a SpawnedByTraffic marker that lowers the count exactly once when the copy
// is destroyed, whatever destroys it, so the count always follows what exists.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/scene.h"

namespace zv {

class TrafficDriver;
class TrafficLanes;

class TrafficSpawner : public Component {
 public:
  static constexpr const char* kTypeName = "TrafficSpawner";
  const FieldTable* readable_fields() const override;

  // Bound in the scene.
  ObjectRef walker;
  ObjectRef car;
  ObjectRef camera;
  std::vector<PrefabRef> pedestrian_templates;
  int max_pedestrians = 36;
  int max_cars = 0;
  float ring_min = 40;
  float ring_max = 120;
  double top_up_period = 0.5;
  int per_round = 2;
  std::shared_ptr<const TrafficLanes> lanes;
  std::vector<PrefabRef> car_templates;
  float car_ring_min = 60;
  float car_ring_max = 140;
  float car_room = 20;     // metres kept clear ahead of and behind a new car
  float car_lift = 0.75f;  // a new car's origin above the lane
  float lane_height = 0;   // the lanes' ground

  int pedestrians = 0;  // live spawned pedestrians
  int cars = 0;         // live spawned cars
  int spawned_total = 0;

  // The walker on foot, the car while driving.
  GameObject* player() const;
  // Spawns one pedestrian now if a point is found; returns it.
  GameObject* SpawnPedestrian();
  // Spawns one car now at a free lane point in the ring, out of view; returns it.
  GameObject* SpawnCar();
  // A car of the given template on `lane`, `s` metres along it, counted like the others.
  GameObject* SpawnCarAt(int lane, float s, size_t which = 0);
  void Gone(bool vehicle);

  const std::vector<TrafficDriver*>& drivers() const { return drivers_; }
  void Join(TrafficDriver* d);
  void Leave(TrafficDriver* d);

  void Start() override;
  void OnDestroy() override;
  Routine TopUp();

 private:
  bool InView(const Vec3& p) const;
  bool RoomFor(Vec2 p) const;
  std::vector<TrafficDriver*> drivers_;
};

// On every copy the spawner makes: lowers its count once, when the copy goes.
class SpawnedByTraffic : public Component {
 public:
  static constexpr const char* kTypeName = "SpawnedByTraffic";
  Ref<TrafficSpawner> spawner;
  bool vehicle = false;
  void OnDestroy() override;
};

}  // namespace zv

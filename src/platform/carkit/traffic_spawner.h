// The kit's traffic and pedestrian spawner: keeps the player reference (the walker, or the
// car while driving), tops pedestrians up to their maximum at navigation-mesh points of the
// walking area in a ring around the player, preferring points the camera does not see, tops
// traffic cars up at lane points in a ring of their own (favouring the sides ahead of a player
// on the move), out of the camera's view, with room
// ahead and behind, and counts the live ones. It holds the lanes the cars drive on and the
// list of its cars' drivers, which each driver joins when it starts and leaves when it goes. A
// spawned copy carries a SpawnedByTraffic marker that lowers the count exactly once when the copy
// goes, whatever takes it, so the count always follows what is out in the city.
// A copy that leaves the city through Remove (the despawn, a stuck car, a body after its
// time) is not destroyed: it is hidden and kept by its template, and a later top-up that draws
// that template brings it back at the new place instead of building another copy, so a city
// that keeps its people and cars topped up builds nothing once each template has enough kept.
// It keeps its name (the console still reaches every live one by it); its parts that must
// start over are told so (TrafficReusable).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/scene.h"

namespace zv {

class TrafficDriver;
class TrafficLanes;
class SpawnedByTraffic;

// A part of a spawned copy that starts over when the spawner brings the copy back from its
// pool: told once the copy stands at its new place and is shown again, before its next frame.
class TrafficReusable {
 public:
  virtual void OnReuse() = 0;

 protected:
  ~TrafficReusable() = default;
};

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
  // Takes `root` out of the city after `delay` game seconds (now when 0): a copy this
  // spawner made is hidden, counted out and kept for a later top-up; anything else is
  // destroyed.
  static void Remove(GameObject& root, double delay = 0);
  // Copies kept for reuse, all templates.
  size_t pooled() const;

  const std::vector<TrafficDriver*>& drivers() const { return drivers_; }
  void Join(TrafficDriver* d);
  void Leave(TrafficDriver* d);

  void Start() override;
  void OnDestroy() override;
  Routine TopUp();

 private:
  friend class SpawnedByTraffic;
  using Pool = std::vector<std::vector<ObjectRef>>;  // by template
  bool InView(const Vec3& p) const;
  bool RoomFor(Vec2 p) const;
  // A kept copy of template `which` put at `at` and shown, or null when none is kept.
  GameObject* Reuse(Pool& pool, size_t which, const Vec3& at, const Quat& rotation);
  void Keep(SpawnedByTraffic& marker);
  std::vector<TrafficDriver*> drivers_;
  Pool pedestrian_pool_;
  Pool car_pool_;
};

// On every copy the spawner makes: lowers its count once, when the copy goes.
class SpawnedByTraffic : public Component {
 public:
  static constexpr const char* kTypeName = "SpawnedByTraffic";
  Ref<TrafficSpawner> spawner;
  bool vehicle = false;
  size_t which = 0;     // its template
  bool counted = true;  // out in the city (not kept hidden in the pool)
  void OnDestroy() override;
  // Removes the copy after `delay` seconds (TrafficSpawner::Remove).
  Routine RemoveAfter(double delay);
};

}  // namespace zv

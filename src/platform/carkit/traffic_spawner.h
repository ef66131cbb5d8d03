// The kit's traffic and pedestrian spawner: keeps the player reference (the walker, or the
// car while driving), tops pedestrians up to their maximum at navigation-mesh points of the
// walking area in a ring around the player, preferring points the camera does not see, and
// counts the live ones. A spawned copy carries a SpawnedByTraffic marker that lowers the
// count exactly once when the copy is destroyed, whatever destroys it, so the count always
// follows what exists.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/scene.h"

namespace zv {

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

  int pedestrians = 0;  // live spawned pedestrians
  int cars = 0;         // live spawned cars
  int spawned_total = 0;

  // The walker on foot, the car while driving.
  GameObject* player() const;
  // Spawns one pedestrian now if a point is found; returns it.
  GameObject* SpawnPedestrian();
  void Gone(bool vehicle);

  void Start() override;
  Routine TopUp();

 private:
  bool InView(const Vec3& p) const;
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

// The city's small background components: a talking pair's marker (spawns two pedestrians
// who stand and talk, then removes itself), the despawn of spawned pedestrians and cars that
// are far from the player and out of every camera's sight, and timed self-destruction.
#pragma once

#include <vector>

#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/scene.h"

namespace zv {
class MeshRenderer;
}  // namespace zv

namespace zv::game {

class AICharacters_talk : public Component {
 public:
  static constexpr const char* kTypeName = "AICharacters_talk";
  const FieldTable* readable_fields() const override;

  std::vector<PrefabRef> humansPrefabs;
  ObjectRef AI_1_point;
  ObjectRef AI_2_point;
  ObjectRef AI_human_1;
  ObjectRef AI_human_2;
  float talk_timer_random = 0;

  void Start() override;

 private:
  GameObject* SpawnAt(const ObjectRef& point);
};

// Counting is left to the spawner's marker on each copy, which lowers its count once when
// the copy goes, whoever takes it; so this only takes it (the spawner keeps its own copies
// for reuse, anything else is destroyed).
class DestroySceneObject : public Component, public TrafficReusable {
 public:
  static constexpr const char* kTypeName = "DestroySceneObject";
  const FieldTable* readable_fields() const override;
  static constexpr double kCheckPeriod = 1.5;

  float clearDistance = 150;
  ObjectRef myRoot;
  Ref<MeshRenderer> myBody;
  bool human = false;
  bool vehicle = false;

  void Start() override;
  void OnReuse() override;
  Routine check_dist();

 private:
  Ref<TrafficSpawner> spawner_;
};

class DestroyTimeObject : public Component {
 public:
  static constexpr const char* kTypeName = "DestroyTimeObject";
  float destroy_time = 10;
  void Awake() override;
  void Start() override;
};

}  // namespace zv::game

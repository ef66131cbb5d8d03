// Navigation agents on Detour's crowd. The service holds the scene's navigation mesh and a
// dtCrowd; each NavAgent component is one crowd agent placed where its object stands on its
// first frame. Once a frame (services' late step) the crowd steers every agent toward its
// destination along the mesh, avoiding the others, and an agent with position updates on
// moves its object there. An object moved by anything else (a push, a teleport) takes its
// agent with it. A stopped agent stands where it was stopped (the crowd neither steers nor
// pushes it; the others walk round it) and keeps its path, so released it walks on along
// that path at once, from rest. A destination's path is found when it is set, so an agent
// never moves along a half-found path while its path is reported pending. An agent within
// its stopping distance of its destination has arrived: it stands, and wants no velocity.
// A destination given while stopped replaces the path when the agent is released.
// The mesh is kept across reloads of the same scene: building one again costs a lot.
// An agent whose object is hidden (or that is disabled) is out of the crowd; shown again, it
// joins where its object stands with no destination, as on its first frame (a pooled walker
// brought back elsewhere).
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/nav/nav_mesh.h"

class dtCrowd;

namespace zv {

class NavAgent;

class NavService : public EngineService {
 public:
  static constexpr int kMaxAgents = 512;
  NavService();
  ~NavService() override;

  static NavService& Of(Engine& engine);

  // The scene's mesh (null: none). Agents already placed are placed again on the new mesh.
  void SetMesh(std::shared_ptr<const NavMesh> mesh);
  const NavMesh* mesh() const { return mesh_.get(); }
  const std::shared_ptr<const NavMesh>& shared_mesh() const { return mesh_; }
  dtCrowd* crowd() const { return crowd_; }
  size_t agent_count() const { return agents_.size(); }

  // Steps the crowd by `dt` and writes the agents' positions (the late step calls it).
  void Step(float dt);
  void LateStep(Engine& engine) override { Step(engine.time().delta); }

 private:
  friend class NavAgent;
  void Add(NavAgent& agent);
  void Remove(NavAgent& agent);

  std::shared_ptr<const NavMesh> mesh_;
  dtCrowd* crowd_ = nullptr;
  std::vector<NavAgent*> agents_;
};

class NavAgent : public Component {
 public:
  static constexpr const char* kTypeName = "NavAgent";

  // Set before the first frame (the template's values).
  float radius = 0.3f;
  float height = 1.8f;
  float acceleration = 8;
  float stoppingDistance = 0.3f;
  bool updatePosition = true;
  bool updateRotation = false;
  uint16_t area_mask = kNavMaskWalk;

  float speed() const { return speed_; }
  void set_speed(float metres_per_second);
  bool isStopped() const { return stopped_; }
  void set_isStopped(bool stopped);
  // False when no point of the mesh lies near `target`.
  bool SetDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  bool pathPending() const;
  bool hasPath() const;
  bool isOnNavMesh() const { return index_ >= 0; }
  Vec3 desiredVelocity() const;
  Vec3 velocity() const;
  // Along the path's corners to the destination; 0 without a destination.
  float remainingDistance() const;

  // Takes the agent out of the crowd for good and disables it (a pedestrian's death).
  void LeaveCrowd();

  void Start() override;
  void OnDestroy() override;
  void OnActiveAndEnabledChanged() override;

 private:
  friend class NavService;
  void Place();
  void RequestTarget();
  // Takes the crowd agent out of the crowd's steering and collision moves (it stays an
  // obstacle to the others), or gives it back.
  void Hold(bool hold);
  // Desired velocity toward the path's first corner, for the frames before the crowd steers.
  void PrimeSteering();
  float ArrivalDistance() const;

  NavService* service_ = nullptr;
  int index_ = -1;
  float speed_ = 1.4f;
  bool stopped_ = false;
  bool has_destination_ = false;
  bool held_ = false;     // out of the crowd's moves (stopped or arrived)
  bool arrived_ = false;  // within the stopping distance of the destination
  bool repath_ = false;   // a destination set while stopped, its path not yet looked for
  Vec3 destination_{0, 0, 0};
  Vec3 written_{0, 0, 0};  // where the agent last put its object
};

}  // namespace zv

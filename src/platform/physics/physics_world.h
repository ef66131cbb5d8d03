// The physics service: one Bullet world for the loaded scene. Colliders and bodies register
// themselves when they wake; each 50 Hz fixed step mirrors the scene into the world (moves,
// teleports, enabled flags, layers: every body, but only those static colliders and triggers
// whose objects the scene reports as changed, so a city of them costs nothing per step), advances
// it (one substep by default; continuous collision on every moving body keeps a car at its boosted
// top speed from passing through a kerb or a wall), writes the bodies' poses back, and then calls
// the trigger and collision callbacks. Layers (the object's layer, 0..31) decide which
// pairs can touch at all.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

class btDiscreteDynamicsWorld;

namespace zv {

class Collider;
class Joint;
class RigidBody;
struct PhysicsProxy;
struct PhysicsBackend;

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;
};

inline constexpr uint32_t kAllLayers = 0xffffffffu;

class PhysicsWorld : public EngineService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  static PhysicsWorld* Of(Engine& engine) { return engine.service<PhysicsWorld>(); }

  // Layers collide with every layer until told otherwise; symmetric.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  Vec3 gravity() const { return gravity_; }
  void set_gravity(const Vec3& g);
  // Substeps per fixed step. One is enough with continuous collision (a 65 m/s body moves
  // 1.3 m per step and is swept); more cost time in every step.
  int substeps() const { return substeps_; }
  void set_substeps(int n) { substeps_ = n < 1 ? 1 : n; }

  // Closest non-trigger hit along the ray, within `max_distance`, on the given layers.
  bool Raycast(const Vec3& origin, const Vec3& direction, float max_distance, RaycastHit* hit,
               uint32_t layer_mask = kAllLayers, const RigidBody* ignore = nullptr);
  // The same for a sphere of `radius` swept along the ray (a camera kept off walls): the
  // hit's distance is how far the sphere's centre travels before it touches.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float max_distance,
                  RaycastHit* hit, uint32_t layer_mask = kAllLayers,
                  const RigidBody* ignore = nullptr);

  // EngineService.
  void FixedStep(Engine& engine) override;
  void SceneUnloading(Engine& engine) override;

  // Registration, called by the components themselves.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderChanged(Collider* c);
  void AddBody(RigidBody* b);
  void RemoveBody(RigidBody* b);
  void AddJoint(Joint* j);
  void RemoveJoint(Joint* j);
  // Brings Bullet up to date with the scene (done at every step; exposed for queries).
  void Sync();
  // The same for one body, so a component can use its Bullet body before the step.
  void SyncBody(RigidBody& b);

  btDiscreteDynamicsWorld* bullet_world() const;
  size_t proxy_count() const { return proxies_.size(); }
  // Joints at work now (both bodies in the world, one of them simulated).
  size_t working_joint_count() const;

 private:
  friend struct PhysicsBackend;
  PhysicsProxy* NewProxy();
  void DeleteProxy(PhysicsProxy* p);
  void SyncProxy(PhysicsProxy& p);
  void Queue(PhysicsProxy& p);
  void QueueStaticsUnder(GameObject& o);
  void WatchScene(Scene& scene);
  void Rebuild(PhysicsProxy& p);
  void AddToWorld(PhysicsProxy& p);
  void RemoveFromWorld(PhysicsProxy& p);
  void PlaceStatic(PhysicsProxy& p, bool force);
  void PlaceBody(PhysicsProxy& p);
  void WriteBack();
  void SyncJoints();
  void Unjoin(Joint& j);
  void UnjoinBody(PhysicsProxy& p);
  void DispatchContacts();
  void ForgetCollider(const Collider* c);
  PhysicsProxy* StaticProxyFor(Collider* c);

  std::unique_ptr<PhysicsBackend> backend_;
  std::vector<std::unique_ptr<PhysicsProxy>> proxies_;
  std::vector<PhysicsProxy*> free_proxies_;
  std::vector<PhysicsProxy*> bodies_;
  std::vector<PhysicsProxy*> queue_;  // static and trigger proxies to bring up to date
  std::vector<Joint*> joints_;
  std::vector<PhysicsProxy*> write_order_;  // WriteBack's scratch: parents before children
  std::vector<ObjectRef> changed_;          // scratch for the scene's changed watched objects
  std::vector<Collider*> orphans_;          // RemoveBody's scratch: the removed body's colliders
  Scene* scene_ = nullptr;
  uint32_t layer_masks_[32];
  Vec3 gravity_{0, -9.81f, 0};
  int substeps_ = 1;
  bool built_ = false;  // Bullet objects were made since the last sync's end
  uint32_t next_collider_id_ = 1;
  uint32_t next_body_id_ = 1;

  struct Pair {
    uint64_t key;
    Collider* a;  // for trigger pairs: the trigger
    Collider* b;
    bool trigger;
    Vec3 point;
  };
  std::vector<Pair> pairs_;
  std::vector<Pair> previous_pairs_;
  std::vector<Pair> walk_now_;  // DispatchContacts' copies; valid only while it runs
  std::vector<Pair> walk_before_;
};

}  // namespace zv

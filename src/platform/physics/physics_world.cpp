/*
 * Keeps the records that tie colliders and bodies to their Bullet objects, and answers ray and
 * sphere queries against them. Adding or changing a component only marks or queues its record; the
 * Bullet object is built later, in Sync, which both queries run first. Removing a static collider
 * or a body takes its object out of the world at once. A collider belongs either to a body's
 * record, shared with that body's other colliders, or to a static or trigger record of its own,
 * and it moves between the two as bodies come and go.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/physics/bullet_memory.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/rigid_body.h"

namespace zv {

// A pair must pass three tests: each group is in the other's mask, the two do not share a non-zero
// body id (a body and the triggers under it do), and their layers collide. Only one row of the
// table is read, which is enough because SetLayersCollide writes both: layers 3 and 5 test bit 5
// of row 3.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
    return false;
  }
  const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  if (oa->getUserIndex2() != 0 && oa->getUserIndex2() == ob->getUserIndex2()) return false;
  const int la = oa->getUserIndex() & 31, lb = ob->getUserIndex() & 31;
  return (masks_[la] >> lb) & 1u;
}

PhysicsBackend::PhysicsBackend(const uint32_t* layer_masks) : filter(layer_masks) {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Bullet then refreshes the bounds of active objects only, so code that moves a resting or
  // static object has to call updateSingleAabb itself, as PlaceStatic and PlaceBody do.
  world.setForceUpdateAllAabbs(false);
  // Static colliders never move: re-balancing their tree a little every step buys nothing.
  broadphase.m_fupdates = 0;
  world.getSolverInfo().m_numIterations = 10;
}

PhysicsBackend::~PhysicsBackend() = default;

// Enters the object in the broadphase alone, not in the world's object list, so Bullet's per-step
// loops over that list do not visit it. Pairs and queries still find it, as they go through the
// broadphase. The shape must be set beforehand, because the bounds come from it.
void PhysicsBackend::AddStill(btCollisionObject& o, int group, int mask) {
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  o.setBroadphaseHandle(broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                               group, mask, &dispatcher));
}

// The counterpart of AddStill. Cached pairs are cleaned while the proxy still exists, since they
// refer to it, and the cleared handle makes a second call do nothing.
void PhysicsBackend::RemoveStill(btCollisionObject& o) {
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
  broadphase.destroyProxy(proxy, &dispatcher);
  o.setBroadphaseHandle(nullptr);
}

PhysicsWorld::PhysicsWorld() {
  UseRecyclingBulletHeap();
  std::fill(std::begin(layer_masks_), std::end(layer_masks_), kAllLayers);
  backend_ = std::make_unique<PhysicsBackend>(layer_masks_);
  backend_->world.setGravity(ToBt(gravity_));
}

// Joints go first because a constraint refers to both of its bodies. Blank records waiting for
// reuse are not in the world, so RemoveFromWorld passes over them.
PhysicsWorld::~PhysicsWorld() {
  for (Joint* j : joints_) {
    Unjoin(*j);
    j->world_ = nullptr;
  }
  for (auto& p : proxies_) RemoveFromWorld(*p);
}

btDiscreteDynamicsWorld* PhysicsWorld::bullet_world() const { return &backend_->world; }

void PhysicsWorld::set_gravity(const Vec3& g) {
  gravity_ = g;
  backend_->world.setGravity(ToBt(g));
}

// Layer numbers wrap to 0..31, and the table is kept symmetric: for layers 1 and 3, bit 3 of row 1
// and bit 1 of row 3 change together.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  a &= 31;
  b &= 31;
  if (collide) {
    layer_masks_[a] |= 1u << b;
    layer_masks_[b] |= 1u << a;
  } else {
    layer_masks_[a] &= ~(1u << b);
    layer_masks_[b] &= ~(1u << a);
  }
  // Existing pairs of those layers go at once; new ones form from the next step.
  for (auto& p : proxies_) {
    // Bullet asks the filter when a pair forms, not again while it lasts. A rebuild takes the
    // object out and puts it back, so the new table is consulted. Objects outside the world meet
    // it when they enter.
    if (p->live && p->in_world && (p->layer == a || p->layer == b)) {
      p->dirty = true;
      Queue(*p);
    }
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return (layer_masks_[a & 31] >> (b & 31)) & 1u;
}

// Records are recycled, and each sits in its own allocation, so its address stays good while the
// list grows. Bullet's user pointers and the components' proxy_ fields rely on that.
PhysicsProxy* PhysicsWorld::NewProxy() {
  PhysicsProxy* p;
  if (!free_proxies_.empty()) {
    p = free_proxies_.back();
    free_proxies_.pop_back();
  } else {
    proxies_.push_back(std::make_unique<PhysicsProxy>());
    p = proxies_.back().get();
  }
  *p = PhysicsProxy{};
  p->live = true;
  return p;
}

// Blanks the record for reuse, so the caller must clear or replace any proxy_ that still points to
// it. Leaving the world comes first, while the Bullet object still exists.
void PhysicsWorld::DeleteProxy(PhysicsProxy* p) {
  RemoveFromWorld(*p);
  if (p->body) {
    // The last body fills the gap, which avoids shifting the rest: removing index 1 of 4 moves the
    // body at 3 to 1 and corrects its body_index.
    const size_t i = p->body_index;
    bodies_[i] = bodies_.back();
    bodies_[i]->body_index = i;
    bodies_.pop_back();
  }
  if (p->queued) std::erase(queue_, p);  // rare: destroyed in the step it changed
  *p = PhysicsProxy{};
  free_proxies_.push_back(p);
}

void PhysicsWorld::Queue(PhysicsProxy& p) {
  if (p.body || p.queued) return;  // bodies are brought up to date at every step anyway
  p.queued = true;
  queue_.push_back(&p);
}

void PhysicsWorld::WatchScene(Scene& scene) {
  scene_ = &scene;
  changed_.reserve(64);
}

// Expects a collider that no record holds, since proxy_ is simply overwritten.
PhysicsProxy* PhysicsWorld::StaticProxyFor(Collider* c) {
  PhysicsProxy* p = NewProxy();
  p->colliders.push_back(c);
  p->owner = c->gameObject();
  p->trigger = c->is_trigger;
  c->proxy_ = p;
  // From now on the proxy is brought up to date only when its object reports a change.
  p->owner->Watch();
  Queue(*p);
  return p;
}

void PhysicsWorld::AddCollider(Collider* c) {
  if (!scene_) WatchScene(c->scene());
  c->id_ = next_collider_id_++;
  // Triggers get a record of their own even under a body. A solid collider whose body has not
  // registered yet starts as static, and AddBody takes it over later.
  RigidBody* body = c->is_trigger ? nullptr : c->gameObject()->GetComponentInParent<RigidBody>();
  if (body && body->proxy_) {
    body->proxy_->colliders.push_back(c);
    body->proxy_->dirty = true;
    c->proxy_ = body->proxy_;
    return;
  }
  StaticProxyFor(c);
}

// Pairs hold plain collider pointers, so they must be dropped before the collider goes away.
void PhysicsWorld::ForgetCollider(const Collider* c) {
  auto drop = [c](std::vector<Pair>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [c](const Pair& p) { return p.a == c || p.b == c; }),
            v.end());
  };
  drop(pairs_);
  drop(previous_pairs_);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  ForgetCollider(c);
  PhysicsProxy* p = c->proxy_;
  c->proxy_ = nullptr;
  if (!p) return;
  // A body's shape loses the collider at the next sync, through the dirty flag; a static record
  // served this collider alone and goes now.
  if (p->body) {
    std::erase(p->colliders, c);
    std::erase(p->built, c);
    p->dirty = true;
  } else {
    DeleteProxy(p);
  }
}

// Queue ignores a body's record; there the dirty flag is enough, because Sync visits every body.
void PhysicsWorld::ColliderChanged(Collider* c) {
  if (!c->proxy_) return;
  c->proxy_->dirty = true;
  Queue(*c->proxy_);
}

void PhysicsWorld::AddBody(RigidBody* b) {
  if (!scene_) WatchScene(b->scene());
  PhysicsProxy* p = NewProxy();
  p->body = b;
  p->body_index = bodies_.size();
  bodies_.push_back(p);
  p->owner = b->gameObject();
  p->body_id = static_cast<int>(next_body_id_++);
  b->proxy_ = p;
  // Colliders that woke before the body, on its object or under it, join the body.
  for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>()) {
    // Left alone are triggers, colliders without a world, and those whose nearest body is another
    // one, such as a body nested under this one.
    if (c->is_trigger || !c->world_ || c->gameObject()->GetComponentInParent<RigidBody>() != b) {
      continue;
    }
    if (c->proxy_ && !c->proxy_->body)
      DeleteProxy(c->proxy_);
    else if (c->proxy_)
      std::erase(c->proxy_->colliders, c);
    p->colliders.push_back(c);
    c->proxy_ = p;
  }
}

void PhysicsWorld::RemoveBody(RigidBody* b) {
  PhysicsProxy* p = b->proxy_;
  b->proxy_ = nullptr;
  if (!p) return;
  // Taken from the scratch list and put back after, so a removal nested in this one (none is
  // expected) would still find a list of its own.
  std::vector<Collider*> orphans = std::move(orphans_);
  // Copied first, because DeleteProxy empties the record's own list.
  orphans.assign(p->colliders.begin(), p->colliders.end());
  for (Collider* c : orphans) ForgetCollider(c);
  DeleteProxy(p);
  // Colliders that outlive their body (the body alone removed) become static.
  for (Collider* c : orphans) {
    // With proxy_ null, a later RemoveCollider for this collider stops before it touches any
    // record.
    if (c->gameObject()->destroy_pending()) {
      c->proxy_ = nullptr;
      continue;
    }
    StaticProxyFor(c);
  }
  orphans.clear();
  orphans_ = std::move(orphans);
}

void PhysicsWorld::SceneUnloading(Engine&) {
  // Components unregister in OnDestroy; pairs of the old scene must not reach the new one.
  pairs_.clear();
  previous_pairs_.clear();
}

namespace {

// Objects without contact response, which means triggers and bodies with pushes off, are invisible
// to queries. The mask has one bit per layer: mask 4 accepts layer 2 only.
bool Wanted(const btCollisionObject* o, uint32_t mask, const btCollisionObject* ignore) {
  if (o == ignore || !o->hasContactResponse()) return false;
  return (mask >> (o->getUserIndex() & 31)) & 1u;
}

// The override replaces Bullet's group and mask test, so the caller's mask decides and the table
// of colliding layers plays no part.
class FilteredSweep : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  FilteredSweep(const btVector3& from, const btVector3& to, uint32_t mask,
                const btCollisionObject* ignore)
      : ClosestConvexResultCallback(from, to), mask_(mask), ignore_(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, ignore_);
  }

 private:
  uint32_t mask_;
  const btCollisionObject* ignore_;
};

class FilteredRay : public btCollisionWorld::ClosestRayResultCallback {
 public:
  FilteredRay(const btVector3& from, const btVector3& to, uint32_t mask,
              const btCollisionObject* ignore)
      : ClosestRayResultCallback(from, to), mask_(mask), ignore_(ignore) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Wanted(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, ignore_);
  }

 private:
  uint32_t mask_;
  const btCollisionObject* ignore_;
};

}  // namespace

// Syncing first lets the ray see objects moved or added since the last step. The direction need
// not be unit length, and hit may be null when only the answer matters.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                           RaycastHit* hit, uint32_t layer_mask, const RigidBody* ignore) {
  Sync();
  const float len = glm::length(direction);
  if (len <= 0 || max_distance <= 0) return false;
  const Vec3 d = direction / len;
  const btVector3 from = ToBt(origin), to = ToBt(origin + d * max_distance);
  const btCollisionObject* skip = ignore ? ignore->bullet_body() : nullptr;
  FilteredRay ray(from, to, layer_mask, skip);
  backend_->world.rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  if (hit) {
    auto* p = static_cast<PhysicsProxy*>(ray.m_collisionObject->getUserPointer());
    hit->point = ToVec(ray.m_hitPointWorld);
    hit->normal = ToVec(ray.m_hitNormalWorld.normalized());
    // The fraction is of the whole ray: 0.25 of a 20 unit ray is a distance of 5.
    hit->distance = ray.m_closestHitFraction * max_distance;
    hit->collider = p && !p->colliders.empty() ? p->colliders.front() : nullptr;
    hit->rigidbody = p ? p->body : nullptr;
  }
  return true;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              float max_distance, RaycastHit* hit, uint32_t layer_mask,
                              const RigidBody* ignore) {
  Sync();
  const float len = glm::length(direction);
  // Written as a negated comparison so that a NaN radius is turned away too.
  if (len <= 0 || max_distance <= 0 || !(radius > 0)) return false;
  const Vec3 d = direction / len;
  const btVector3 from = ToBt(origin), to = ToBt(origin + d * max_distance);
  const btCollisionObject* skip = ignore ? ignore->bullet_body() : nullptr;
  btSphereShape sphere(radius);
  FilteredSweep sweep(from, to, layer_mask, skip);
  btTransform start, end;
  start.setIdentity();
  end.setIdentity();
  start.setOrigin(from);
  end.setOrigin(to);
  backend_->world.convexSweepTest(&sphere, start, end, sweep);
  if (!sweep.hasHit()) return false;
  if (hit) {
    auto* p = static_cast<PhysicsProxy*>(sweep.m_hitCollisionObject->getUserPointer());
    hit->point = ToVec(sweep.m_hitPointWorld);
    hit->normal = ToVec(sweep.m_hitNormalWorld.normalized());
    // This is how far the sphere's centre travels, not the distance to the hit point: radius 0.5
    // sent straight at a wall 10 away gives about 9.5.
    hit->distance = sweep.m_closestHitFraction * max_distance;
    hit->collider = p && !p->colliders.empty() ? p->colliders.front() : nullptr;
    hit->rigidbody = p ? p->body : nullptr;
  }
  return true;
}

}  // namespace zv

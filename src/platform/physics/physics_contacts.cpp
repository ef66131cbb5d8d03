// After a step: which pairs touch now, compared with the step before, becomes trigger enter,
// stay and exit and collision enter, called on every component of the objects involved.
#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace zv {

namespace {

// Bullet keeps contact points for shapes that are near but still apart, with a positive distance.
// A point at 0.004 counts as touching, one at 0.01 does not; overlap is negative and counts.
constexpr float kTouchDistance = 0.005f;

// Finds the collider behind a contact on a body that may be built from several. The child index
// matters only when there is more than one; otherwise, or when it is out of range, the first
// collider answers.
Collider* ColliderOf(const PhysicsProxy& p, int child_index) {
  if (p.built.empty()) return nullptr;
  if (p.built.size() > 1 && child_index >= 0 && child_index < static_cast<int>(p.built.size())) {
    return p.built[static_cast<size_t>(child_index)];
  }
  return p.built.front();
}

// The first id fills the high 32 bits, so ids 2 and 5 give a different key from 5 and 2. Callers
// must settle the order first, or one pair would look like two.
uint64_t Key(const Collider* a, const Collider* b) {
  return (static_cast<uint64_t>(a->physics_id()) << 32) | b->physics_id();
}

// The object whose components hear about a collider: its own, and its body's when different.
template <class Fn>
void ForEachListener(Collider& c, Fn&& fn) {
  GameObject* own = c.gameObject();
  auto call = [&fn](GameObject* o) {
    if (!o->activeInHierarchy()) return;
    const auto& comps = o->components();
    // Indexed, with the size read again at each turn, because a callback may add components and
    // move the list's storage.
    for (size_t i = 0; i < comps.size(); ++i) {
      if (comps[i]->enabled()) fn(*comps[i]);
    }
  };
  call(own);
  if (RigidBody* b = c.attachedRigidbody(); b && b->gameObject() != own) call(b->gameObject());
}

Collision Describe(Collider& other, const btVector3& own_v, const btVector3& other_v,
                   const Vec3& point) {
  Collision c;
  c.collider = &other;
  c.rigidbody = other.attachedRigidbody();
  c.gameObject = c.rigidbody ? c.rigidbody->gameObject() : other.gameObject();
  c.tag = c.gameObject->tag();
  c.velocity = ToVec(other_v);
  // Seen from the listener: if it moves at 10 along x and the other at -5, this is -15, and the
  // other side is told +15.
  c.relative_velocity = ToVec(other_v - own_v);
  c.point = point;
  return c;
}

// The step has already resolved the impact by the time contacts are dispatched, so the body's
// current velocity would show the rebound. Statics, triggers and bodies without a Bullet object
// count as standing still.
btVector3 PreStepVelocity(const Collider& c) {
  RigidBody* b = c.attachedRigidbody();
  if (!b) return btVector3(0, 0, 0);
  auto* rb = b->bullet_body();
  auto* p = rb ? static_cast<PhysicsProxy*>(rb->getUserPointer()) : nullptr;
  return p ? p->pre_step_velocity : btVector3(0, 0, 0);
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
  // The last step's pairs become the ones to compare with, and the older list's storage is reused
  // for this step.
  std::swap(pairs_, previous_pairs_);
  pairs_.clear();
  btCollisionDispatcher& d = backend_->dispatcher;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    int touching = -1;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      if (m->getContactPoint(k).getDistance() <= kTouchDistance) {
        touching = k;
        break;
      }
    }
    if (touching < 0) continue;
    auto* pa = static_cast<PhysicsProxy*>(m->getBody0()->getUserPointer());
    auto* pb = static_cast<PhysicsProxy*>(m->getBody1()->getUserPointer());
    if (!pa || !pb || !pa->live || !pb->live) continue;
    const btManifoldPoint& pt = m->getContactPoint(touching);
    Collider* ca = ColliderOf(*pa, pt.m_index0);
    Collider* cb = ColliderOf(*pb, pt.m_index1);
    if (!ca || !cb) continue;
    const bool trigger = pa->trigger || pb->trigger;
    // When just one side is a trigger it goes first, so the key does not depend on Bullet's order
    // of the bodies.
    if (pb->trigger && !pa->trigger) std::swap(ca, cb);
    // Collision pairs are unordered: the smaller id first.
    if (!trigger && cb->physics_id() < ca->physics_id()) std::swap(ca, cb);
    pairs_.push_back({Key(ca, cb), ca, cb, trigger, ToVec(pt.getPositionWorldOnB())});
  }
  auto by_key = [](const Pair& x, const Pair& y) { return x.key < y.key; };
  // Sorting serves twice: unique drops only neighbouring duplicates, as when two manifolds join
  // the same colliders, and the walk below needs both lists in key order.
  std::sort(pairs_.begin(), pairs_.end(), by_key);
  pairs_.erase(std::unique(pairs_.begin(), pairs_.end(),
                           [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               pairs_.end());

  // Walk copies of both sorted lists: callbacks may change the scene, and through it the
  // lists. The copies keep their capacity, so a steady step allocates nothing.
  walk_now_.assign(pairs_.begin(), pairs_.end());
  walk_before_.assign(previous_pairs_.begin(), previous_pairs_.end());
  const std::vector<Pair>& now = walk_now_;
  const std::vector<Pair>& before = walk_before_;
  size_t i = 0, j = 0;
  while (i < now.size() || j < before.size()) {
    // Merges the two lists by key. With 3 and 7 before and 3 and 9 now, 3 is in both and stays, 7
    // is smaller than 9 and ends, then 9 begins. An exhausted list leaves the rest to the other.
    const bool take_now = j >= before.size() || (i < now.size() && now[i].key <= before[j].key);
    const bool take_before = i >= now.size() || (j < before.size() && before[j].key <= now[i].key);
    if (take_now && take_before) {
      const Pair& p = now[i];
      // A collision that goes on is passed over in silence; only triggers have a stay callback.
      if (p.trigger) {
        ForEachListener(*p.a, [&](Component& c) { c.OnTriggerStay(*p.b); });
        ForEachListener(*p.b, [&](Component& c) { c.OnTriggerStay(*p.a); });
      }
      ++i;
      ++j;
    } else if (take_now) {
      const Pair& p = now[i++];
      if (p.trigger) {
        ForEachListener(*p.a, [&](Component& c) { c.OnTriggerEnter(*p.b); });
        ForEachListener(*p.b, [&](Component& c) { c.OnTriggerEnter(*p.a); });
      } else {
        // Velocities and both descriptions are gathered before the first callback, so what one
        // side does in response cannot alter what the other is told.
        const btVector3 va = PreStepVelocity(*p.a), vb = PreStepVelocity(*p.b);
        const Collision for_a = Describe(*p.b, va, vb, p.point);
        const Collision for_b = Describe(*p.a, vb, va, p.point);
        ForEachListener(*p.a, [&](Component& c) { c.OnCollisionEnter(for_a); });
        ForEachListener(*p.b, [&](Component& c) { c.OnCollisionEnter(for_b); });
      }
    } else {
      const Pair& p = before[j++];
      // The pair's own record from the step before says whether it was a trigger; collisions end
      // without a callback.
      if (p.trigger) {
        ForEachListener(*p.a, [&](Component& c) { c.OnTriggerExit(*p.b); });
        ForEachListener(*p.b, [&](Component& c) { c.OnTriggerExit(*p.a); });
      }
    }
  }
}

}  // namespace zv

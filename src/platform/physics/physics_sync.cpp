// Mirroring the scene into Bullet before a step and the bodies back after it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/game_object.h"
#include "platform/physics/bullet_memory.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_shapes.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace zv {

namespace {

uint64_t PoseStamp(const GameObject* o) {
  uint64_t sum = 0;
  for (; o; o = o->parent()) sum += o->transform().version() + 1;
  return sum;
}

bool ColliderLive(const Collider* c) {
  return c->enabled() && c->gameObject()->activeInHierarchy() &&
         !c->gameObject()->destroy_pending();
}

btTransform ObjectPose(const GameObject& o) {
  return btTransform(ToBt(o.transform().rotation()), ToBt(o.transform().position()));
}

// Smallest half extent of a body's shape: what CCD must not let it skip past.
float SmallestHalfExtent(const btCollisionShape& s) {
  btVector3 lo, hi;
  s.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  return std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
}

}  // namespace

void PhysicsWorld::AddToWorld(PhysicsProxy& p) {
  if (p.in_world || !p.object) return;
  btCollisionObject* o = p.object.get();
  o->setUserIndex(p.layer);
  if (btRigidBody* rb = p.rigid()) {
    const bool kinematic = p.body->isKinematic;
    const int group = kinematic ? kGroupKinematic : kGroupDynamic;
    const int mask = kinematic ? (btBroadphaseProxy::AllFilter ^ kGroupStatic ^ kGroupKinematic)
                               : btBroadphaseProxy::AllFilter;
    backend_->world.addRigidBody(rb, group, mask);
    if (!p.body->useGravity) rb->setGravity(btVector3(0, 0, 0));
  } else {
    backend_->AddStill(*o, p.trigger ? kGroupTrigger : kGroupStatic,
                       btBroadphaseProxy::AllFilter ^ kGroupStatic ^ kGroupTrigger);
  }
  p.in_world = true;
}

void PhysicsWorld::RemoveFromWorld(PhysicsProxy& p) {
  if (!p.in_world || !p.object) return;
  if (btRigidBody* rb = p.rigid()) {
    UnjoinBody(p);  // a constraint must not outlive its bodies in the world
    backend_->world.removeRigidBody(rb);
  } else {
    backend_->RemoveStill(*p.object);
  }
  p.in_world = false;
}

void PhysicsWorld::Rebuild(PhysicsProxy& p) {
  built_ = true;
  RemoveFromWorld(p);
  const btTransform old_pose =
      p.object ? p.object->getWorldTransform() : btTransform::getIdentity();
  const bool had_object = p.object != nullptr;
  const btVector3 old_v = p.rigid() ? p.rigid()->getLinearVelocity() : btVector3(0, 0, 0);
  const btVector3 old_w = p.rigid() ? p.rigid()->getAngularVelocity() : btVector3(0, 0, 0);
  p.object.reset();
  p.children.clear();
  p.shape.reset();
  p.built.clear();
  for (Collider* c : p.colliders) {
    if (ColliderLive(c)) p.built.push_back(c);
  }
  p.layer = p.owner->layer();
  p.dirty = false;
  p.depth = 0;
  for (const GameObject* o = p.owner->parent(); o; o = o->parent()) ++p.depth;

  if (!p.body) {
    Collider* c = p.colliders.front();
    p.trigger = c->is_trigger;
    if (p.built.empty()) return;
    p.shape = MakeShape(*c, c->gameObject()->transform().lossy_scale(), p);
    if (!p.shape) return;
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.shape.get());
    p.object->setFriction(c->friction);
    p.object->setRestitution(c->restitution);
    if (p.trigger) {
      p.object->setCollisionFlags(p.object->getCollisionFlags() |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // A trigger under a body never reports that body.
      if (RigidBody* owner_body = c->gameObject()->GetComponentInParent<RigidBody>()) {
        if (owner_body->proxy_) p.body_id = owner_body->proxy_->body_id;
      }
    } else {
      p.object->setCollisionFlags(p.object->getCollisionFlags() |
                                  btCollisionObject::CF_STATIC_OBJECT);
    }
    p.object->setUserPointer(&p);
    p.object->setUserIndex2(p.body_id);
    p.object->forceActivationState(ISLAND_SLEEPING);
    p.pose_stamp = ~0ull;
    PlaceStatic(p, true);
    AddToWorld(p);
    return;
  }

  // A body: one shape, or a compound when it has several or offset colliders or its mass
  // sits off its origin.
  RigidBody& b = *p.body;
  {
    const Transform& t = p.owner->transform();
    p.centre_of_mass =
        ToBt(glm::inverse(t.rotation()) * (t.TransformPoint(b.centerOfMass) - t.position()));
  }
  const bool centred = b.centerOfMass == Vec3(0);
  const bool single = centred && p.built.size() == 1 && p.built[0]->gameObject() == p.owner &&
                      p.built[0]->center == Vec3(0);
  float friction = 0.6f, restitution = 0;
  if (single) {
    p.shape = MakeShape(*p.built[0], p.owner->transform().lossy_scale(), p);
  }
  if (!p.shape) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(p.built.size()));
    for (Collider* c : p.built) {
      auto child = MakeShape(*c, c->gameObject()->transform().lossy_scale(), p);
      if (!child) continue;
      btTransform pose = LocalPose(*c, *p.owner);
      pose.setOrigin(pose.getOrigin() - p.centre_of_mass);
      compound->addChildShape(pose, child.get());
      p.children.push_back(std::move(child));
    }
    p.shape = std::move(compound);
  }
  if (!p.built.empty()) {
    friction = p.built[0]->friction;
    restitution = p.built[0]->restitution;
  }
  const float mass = b.isKinematic ? 0.0f : std::max(b.mass, 0.001f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0) {
    if (p.children.empty() && !single)
      inertia = btVector3(1, 1, 1) * mass;
    else
      p.shape->calculateLocalInertia(mass, inertia);
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p.shape.get(), inertia);
  info.m_friction = friction;
  info.m_restitution = restitution;
  // Drag as a per-second decay rate, the way a scene editor states it.
  info.m_linearDamping = std::clamp(1.0f - std::exp(-b.drag), 0.0f, 1.0f);
  info.m_angularDamping = std::clamp(1.0f - std::exp(-b.angularDrag), 0.0f, 1.0f);
  auto rb = std::make_unique<btRigidBody>(info);
  rb->setUserPointer(&p);
  rb->setUserIndex2(p.body_id);
  if (b.isKinematic) {
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->setActivationState(DISABLE_DEACTIVATION);
  } else if (!b.allowSleep) {
    rb->setActivationState(DISABLE_DEACTIVATION);
  }
  if (b.freezeRotation) rb->setAngularFactor(btVector3(0, 0, 0));
  if (!b.pushes)
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  const float r = SmallestHalfExtent(*p.shape);
  rb->setCcdMotionThreshold(r);
  rb->setCcdSweptSphereRadius(r * 0.8f);
  const btTransform pose = had_object ? old_pose : p.FromOwner(ObjectPose(*p.owner));
  rb->setWorldTransform(pose);
  // Bullet reads a kinematic body's velocity from its move since the last step: a new body
  // starts where it stands, not with a leap from the origin.
  rb->setInterpolationWorldTransform(pose);
  if (had_object && mass > 0) {
    rb->setLinearVelocity(old_v);
    rb->setAngularVelocity(old_w);
  }
  p.object = std::move(rb);
  p.written_version = had_object ? p.written_version : ~0ull;
  p.pose_stamp = ~0ull;
  AddToWorld(p);
}

void PhysicsWorld::PlaceStatic(PhysicsProxy& p, bool force) {
  if (!p.object) return;
  const uint64_t stamp = PoseStamp(p.owner);
  if (!force && stamp == p.pose_stamp) return;
  p.pose_stamp = stamp;
  p.object->setWorldTransform(WorldPose(*p.colliders.front()));
  if (p.in_world) backend_->world.updateSingleAabb(p.object.get());
}

void PhysicsWorld::PlaceBody(PhysicsProxy& p) {
  btRigidBody* rb = p.rigid();
  if (!rb) return;
  const Transform& t = p.owner->transform();
  if (p.body->isKinematic) {
    // A kinematic limb follows its object wherever the object's parents take it too.
    const uint64_t stamp = PoseStamp(p.owner);
    if (stamp != p.pose_stamp) {
      rb->setWorldTransform(p.FromOwner(ObjectPose(*p.owner)));
      p.pose_stamp = stamp;
      p.written_version = t.version();
    }
    return;
  }
  if (t.version() != p.written_version) {
    // Moved by game code or the console: teleport and stop.
    const btTransform pose = p.FromOwner(ObjectPose(*p.owner));
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    rb->clearForces();
    rb->activate(true);
    if (p.in_world) backend_->world.updateSingleAabb(rb);
    p.written_version = t.version();
  }
  p.pre_step_velocity = rb->getLinearVelocity();
}

void PhysicsWorld::SyncProxy(PhysicsProxy& p) {
  if (!p.live) return;
  // A body that is off (disabled, or its object hidden) keeps what was built for it and is
  // only out of the world: back on with the same colliders it goes in again as it was, so
  // hiding and showing a body (a pooled car or walker) builds nothing.
  const bool body_live = !p.body || (p.body->enabled() && p.owner->activeInHierarchy());
  if (!body_live) {
    RemoveFromWorld(p);
    return;
  }
  bool changed = p.dirty || p.owner->layer() != p.layer;
  if (!changed) {
    // Enabled flags and active objects decide what is in the world.
    size_t live = 0;
    for (Collider* c : p.colliders) {
      if (ColliderLive(c)) {
        if (live >= p.built.size() || p.built[live] != c) {
          changed = true;
          break;
        }
        ++live;
      }
    }
    changed = changed || live != p.built.size();
  }
  if (changed) Rebuild(p);
  if (!p.object) return;
  // A kinematic body without a collider on touches nothing and nothing moves it: Bullet need
  // not see it (a living pedestrian's limbs), but it keeps following its object.
  const bool idle = p.body && p.body->isKinematic && p.built.empty();
  if ((!p.body && p.built.empty()) || idle) {
    RemoveFromWorld(p);
    if (idle) PlaceBody(p);
    return;
  }
  if (!p.in_world) {
    AddToWorld(p);
    if (!p.body) PlaceStatic(p, true);
  }
  if (p.body)
    PlaceBody(p);
  else
    PlaceStatic(p, false);
}

void PhysicsWorld::SyncBody(RigidBody& b) {
  if (b.proxy_) SyncProxy(*b.proxy_);
}

void PhysicsWorld::QueueStaticsUnder(GameObject& o) {
  // Only watched objects hold static proxies or lead to them.
  for (const auto& c : o.components()) {
    if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->proxy_)
      Queue(*collider->proxy_);
  }
  for (GameObject* child : o.children()) {
    if (child->watched()) QueueStaticsUnder(*child);
  }
}

void PhysicsWorld::Sync() {
  if (scene_) {
    scene_->TakeChanged(changed_);
    for (const ObjectRef& r : changed_) {
      if (GameObject* o = r.get()) QueueStaticsUnder(*o);
    }
  }
  for (size_t i = 0; i < bodies_.size(); ++i) SyncProxy(*bodies_[i]);
  for (size_t i = 0; i < queue_.size(); ++i) {
    queue_[i]->queued = false;
    SyncProxy(*queue_[i]);
  }
  queue_.clear();
  SyncJoints();
  // Building objects (a spawn, a prop knocked loose, the first step of a scene) pays, in the
  // same frame, for the reserve it spent, so that a steady step never reaches the C allocator.
  if (built_) {
    TopUpBulletReserve();
    built_ = false;
  }
}

void PhysicsWorld::WriteBack() {
  // Parents first: a body's world pose written under a parent body still to move would be
  // carried off by that parent's write (a ragdoll's limbs hang under one another).
  write_order_.clear();
  bool nested = false;
  for (PhysicsProxy* p : bodies_) {
    btRigidBody* rb = p->rigid();
    if (!rb || !p->in_world || p->body->isKinematic || !rb->isActive()) continue;
    nested = nested || (!write_order_.empty() && p->depth != write_order_.front()->depth);
    write_order_.push_back(p);
  }
  if (nested) {
    std::sort(write_order_.begin(), write_order_.end(),
              [](const PhysicsProxy* a, const PhysicsProxy* b) {
                return a->depth != b->depth ? a->depth < b->depth : a->body_index < b->body_index;
              });
  }
  for (PhysicsProxy* owned : write_order_) {
    PhysicsProxy& p = *owned;
    const btTransform pose = p.ToOwner(p.rigid()->getWorldTransform());
    Transform& t = p.owner->transform();
    t.set_position(ToVec(pose.getOrigin()));
    t.set_rotation(ToQuat(pose.getRotation()));
    p.written_version = t.version();
  }
}

void PhysicsWorld::FixedStep(Engine& engine) {
  Sync();
  // Bullet's own substepping keeps the step's forces (drag, downforce) on every substep;
  // `h * n` divides back into exactly n substeps.
  const float h = engine.time().fixed_delta / static_cast<float>(substeps_);
  backend_->world.stepSimulation(h * static_cast<float>(substeps_), substeps_, h);
  WriteBack();
  DispatchContacts();
}

}  // namespace zv

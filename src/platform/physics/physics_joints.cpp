// Joints in the Bullet world: a constraint exists only while both of its bodies are in the
// world and one of them is simulated, and it goes before either of its Bullet bodies does (a
// body rebuilt as kinematic or dynamic gets a new one), to be made again at the next step.
#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace zv {

namespace {

btTransform Frame(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

float Radians(float degrees) { return glm::radians(degrees); }

// How much of a joint's pivot gap is closed in a step.
constexpr float kPivotErp = 0.8f;

}  // namespace

void PhysicsWorld::AddJoint(Joint* j) { joints_.push_back(j); }

void PhysicsWorld::RemoveJoint(Joint* j) {
  Unjoin(*j);
  std::erase(joints_, j);
}

size_t PhysicsWorld::working_joint_count() const {
  return static_cast<size_t>(
      std::count_if(joints_.begin(), joints_.end(), [](const Joint* j) { return j->constraint_; }));
}

void PhysicsWorld::Unjoin(Joint& j) {
  btTypedConstraint* c = j.constraint_;
  if (!c) return;
  backend_->world.removeConstraint(c);
  for (btRigidBody* rb : {&c->getRigidBodyA(), &c->getRigidBodyB()}) {
    if (auto* p = static_cast<PhysicsProxy*>(rb->getUserPointer())) --p->joints;
  }
  delete c;
  j.constraint_ = nullptr;
}

void PhysicsWorld::UnjoinBody(PhysicsProxy& p) {
  btRigidBody* rb = p.rigid();
  if (!rb || p.joints == 0) return;
  for (Joint* j : joints_) {
    btTypedConstraint* c = j->constraint_;
    if (c && (&c->getRigidBodyA() == rb || &c->getRigidBodyB() == rb)) Unjoin(*j);
  }
}

void PhysicsWorld::SyncJoints() {
  for (Joint* j : joints_) {
    RigidBody* own = j->gameObject()->GetComponent<RigidBody>();
    RigidBody* other = j->connectedBody.get();
    PhysicsProxy* pa = own ? own->proxy_ : nullptr;
    PhysicsProxy* pb = other ? other->proxy_ : nullptr;
    btRigidBody* a = pa && pa->in_world ? pa->rigid() : nullptr;
    btRigidBody* b = pb && pb->in_world ? pb->rigid() : nullptr;
    const bool wanted =
        a && b && a != b && j->IsActiveAndEnabled() && (!own->isKinematic || !other->isKinematic);
    btTypedConstraint* c = j->constraint_;
    if (c && (!wanted || &c->getRigidBodyA() != a || &c->getRigidBodyB() != b)) Unjoin(*j);
    if (!wanted || j->constraint_) continue;
    if (!j->framed_) j->TakeRestFrame();
    // The joint's frames are in the objects' space; Bullet's bodies sit at their centres of mass.
    btTransform fa = Frame(j->frame_this_position_, j->frame_this_rotation_);
    btTransform fb = Frame(j->frame_connected_position_, j->frame_connected_rotation_);
    fa.setOrigin(fa.getOrigin() - pa->centre_of_mass);
    fb.setOrigin(fb.getOrigin() - pb->centre_of_mass);
    if (j->kind() == JointKind::kConeTwist) {
      const auto& cone = static_cast<const ConeTwistJoint&>(*j);
      auto* made = new btConeTwistConstraint(*a, *b, fa, fb);
      // Bullet's first swing span is about the frame's z axis: the swing axis.
      made->setLimit(Radians(cone.swing1_degrees), Radians(cone.swing2_degrees),
                     Radians(cone.twist_degrees));
      // The pivot is pulled together as firmly as contacts push bodies apart (Bullet corrects
      // contacts at 0.8 a step, joints at 0.2): else a limb pinned between the ground and the
      // body's weight lies with its joint stretched open.
      for (int axis = 0; axis < 3; ++axis) made->setParam(BT_CONSTRAINT_ERP, kPivotErp, axis);
      c = made;
    } else {
      const auto& hinge = static_cast<const HingeJoint&>(*j);
      auto* made = new btHingeConstraint(*a, *b, fa, fb);
      made->setLimit(Radians(hinge.lower_degrees), Radians(hinge.upper_degrees));
      made->setParam(BT_CONSTRAINT_ERP, kPivotErp, -1);
      c = made;
    }
    backend_->world.addConstraint(c, /*disableCollisionsBetweenLinkedBodies=*/true);
    ++pa->joints;
    ++pb->joints;
    j->constraint_ = c;
  }
}

}  // namespace zv

// Joints: hold a body to another at a point, the way a ragdoll's limbs hang together. A joint
// sits on the object of one body (the limb) and names the body it is held to (the limb above).
// Its frame (the anchor and the axes, in the limb's own space) is taken at rest, when the joint
// wakes, so the limits are measured from the pose the figure was built in, whatever pose it is in
// when the joint starts to work. A joint works only while both bodies are in the world and one of
// them is simulated: a kinematic figure with its colliders off costs nothing. The bodies it links
// never collide with each other.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

class btTypedConstraint;

namespace zv {

class PhysicsWorld;
class RigidBody;

enum class JointKind { kConeTwist, kHinge };

class Joint : public Component {
 public:
  Ref<RigidBody> connectedBody;  // the body held to; set before the joint wakes
  Vec3 anchor{0, 0, 0};          // the pivot, in this object's local space
  // Cone-twist: the twist axis (along the limb). Hinge: the axis it turns about.
  Vec3 axis{0, -1, 0};
  // Cone-twist: the axis of the first swing limit; made square to `axis`.
  Vec3 swing_axis{1, 0, 0};

  JointKind kind() const { return kind_; }
  // The pivot in world space where each body holds it (apart when the joint is stretched).
  Vec3 PivotOnThis() const;
  Vec3 PivotOnConnected() const;
  // Takes the frame from the bodies' poses now (done when the joint wakes with its connected
  // body set, or at the first step otherwise).
  void TakeRestFrame();

  void Awake() override;
  void OnDestroy() override;

  btTypedConstraint* bullet_constraint() const { return constraint_; }

 protected:
  explicit Joint(JointKind kind) : kind_(kind) {}

 private:
  friend class PhysicsWorld;
  JointKind kind_;
  PhysicsWorld* world_ = nullptr;
  btTypedConstraint* constraint_ = nullptr;  // owned by the world while the joint works
  // The joint's frame in each body's space (position, rotation), taken at rest.
  Vec3 frame_this_position_{0, 0, 0};
  Quat frame_this_rotation_{1, 0, 0, 0};
  Vec3 frame_connected_position_{0, 0, 0};
  Quat frame_connected_rotation_{1, 0, 0, 0};
  bool framed_ = false;
};

// A ball joint whose swing keeps within an elliptic cone about `axis` and whose twist about it
// is limited (shoulders, hips, the neck, the waist).
class ConeTwistJoint : public Joint {
 public:
  static constexpr const char* kTypeName = "ConeTwistJoint";
  ConeTwistJoint() : Joint(JointKind::kConeTwist) {}
  float swing1_degrees = 45;  // about `swing_axis`
  float swing2_degrees = 45;  // about the third axis
  float twist_degrees = 30;   // either way about `axis`
};

// A hinge about `axis` between two angles (elbows, knees).
class HingeJoint : public Joint {
 public:
  static constexpr const char* kTypeName = "HingeJoint";
  HingeJoint() : Joint(JointKind::kHinge) {}
  float lower_degrees = -90;
  float upper_degrees = 0;
};

}  // namespace zv

// A rigid body: makes its object (and the colliders on it and under it) move under physics.
// Dynamic bodies write their pose back to the transform after each fixed step; kinematic
// bodies follow the transform and push dynamic ones. Moving a dynamic body's object from
// game code teleports the body there and stops it. May be added at run time.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class btRigidBody;

namespace zv {

class PhysicsWorld;
struct PhysicsProxy;

class RigidBody : public Component {
 public:
  static constexpr const char* kTypeName = "RigidBody";

  // Set before the first physics step, or through the setters below afterwards.
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;  // characters stay upright
  bool allowSleep = true;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  // False: touches are still reported as collisions but push nothing either way (a walker
  // a car drives through rather than into, as into a wall).
  bool pushes = true;
  // Where the mass sits, in the object's local space (like a collider's centre); the object's
  // origin by default. A limb turns about its joint but hangs by its middle.
  Vec3 centerOfMass{0, 0, 0};

  void SetMass(float m);
  void SetKinematic(bool kinematic);

  Vec3 velocity() const;
  void set_velocity(const Vec3& v);
  Vec3 angular_velocity() const;
  void set_angular_velocity(const Vec3& w);
  Vec3 PointVelocity(const Vec3& world_point) const;
  void AddForce(const Vec3& force);
  void AddForceAtPosition(const Vec3& force, const Vec3& world_point);
  void AddImpulse(const Vec3& impulse);
  // Turns the body (and its object) without the teleport a transform write would mean.
  void MoveRotation(const Quat& world_rotation);
  void WakeUp();
  bool IsSleeping() const;
  // Centre of mass in world space.
  Vec3 position() const;

  void Awake() override;
  void OnDestroy() override;

  // For platform modules built on Bullet (the car kit); null until the first step.
  btRigidBody* bullet_body() const;
  PhysicsWorld* world() const { return world_; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  PhysicsProxy* proxy_ = nullptr;
};

}  // namespace zv

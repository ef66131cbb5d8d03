// Colliders: the shapes scene objects collide and overlap with. A collider on an object with a
// rigid body (or under one) is part of that body; otherwise it is static and follows its
// object's transform. A trigger collider never pushes anything: it reports enter, stay and exit
// of the colliders that overlap it to every component of both objects. The collider's
// enabled flag and its object's active flag take it out of the world while off; its overlaps
// then end with exit callbacks to whichever side is still active.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zv {

class GameObject;
class PhysicsWorld;
class RigidBody;
struct PhysicsProxy;

enum class ColliderShape { kBox, kSphere, kCapsule, kMesh };

class Collider : public Component {
 public:
  bool is_trigger = false;
  Vec3 center{0, 0, 0};  // offset of the shape in the object's local space
  float friction = 0.6f;
  float restitution = 0.0f;

  ColliderShape shape() const { return shape_; }
  // The body this collider is part of; null for static colliders and triggers.
  RigidBody* attachedRigidbody() const;
  // Call after changing the shape's dimensions at run time.
  void MarkShapeChanged();

  void Awake() override;
  void OnDestroy() override;

  uint32_t physics_id() const { return id_; }

 protected:
  explicit Collider(ColliderShape shape) : shape_(shape) {}

 private:
  friend class PhysicsWorld;
  ColliderShape shape_;
  PhysicsWorld* world_ = nullptr;
  PhysicsProxy* proxy_ = nullptr;
  uint32_t id_ = 0;
};

class BoxCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "BoxCollider";
  BoxCollider() : Collider(ColliderShape::kBox) {}
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "SphereCollider";
  SphereCollider() : Collider(ColliderShape::kSphere) {}
  float radius = 0.5f;
};

// Upright capsule along the object's y axis; `height` is the whole length, caps included.
class CapsuleCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "CapsuleCollider";
  CapsuleCollider() : Collider(ColliderShape::kCapsule) {}
  float radius = 0.5f;
  float height = 2.0f;
};

// A triangle mesh in the object's local space; static only (ground, ramps). Rays and
// wheels meet triangles exactly, so large flat ground is best made of tiles of these
// rather than of huge boxes.
class MeshCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "MeshCollider";
  MeshCollider() : Collider(ColliderShape::kMesh) {}
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle, clockwise seen from the front

  // Adds a flat rectangle at height y over (x, z) from min to max, facing up, in square
  // tiles of about `tile` metres.
  void AddFlat(Vec2 min, Vec2 max, float y, float tile = 50.0f);
  // Adds one quad a-b-c-d (clockwise seen from the front).
  void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
  // Adds the five faces of a box around `centre` (no floor): static scenery merged into
  // one mesh collides as one shape with one bounding-volume tree instead of one body each.
  void AddBox(const Vec3& centre, const Vec3& size, float yaw_degrees = 0);
};

// What a collision-enter callback receives about the other side of a new contact.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object (the body's object when it is part of one)
  std::string_view tag;              // that object's tag
  RigidBody* rigidbody = nullptr;    // the other body, if any
  Vec3 velocity{0, 0, 0};            // the other body's velocity just before the impact
  Vec3 relative_velocity{0, 0, 0};   // other's velocity minus ours, just before the impact
  Vec3 point{0, 0, 0};               // a contact point in world space
};

}  // namespace zv

// Internal: Bullet shapes built from colliders, with the object's scale applied.
#pragma once

#include <memory>

#include "platform/physics/physics_proxy.h"

namespace zv {

// Null for a shape that cannot exist (an empty mesh, a zero size).
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const Vec3& scale,
                                            PhysicsProxy& storage);
// The collider's pose relative to `frame` (a body's object), centre offset included.
btTransform LocalPose(const Collider& c, const GameObject& frame);
// The collider's world pose, centre offset included.
btTransform WorldPose(const Collider& c);

}  // namespace zv

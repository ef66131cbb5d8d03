#include "citylife/pedestrian_ragdoll.h"

#include <cmath>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"

namespace zv::game {

namespace {

enum class Shape { kBox, kSphere, kCapsule };

// One limb's body, in its own space for a figure of width and height 1 (the hips scale it).
// `at` is the centre of a box or a sphere; a capsule runs from the limb's joint down to the
// joint of the limb below it, or to `at` when the figure has none there.
struct Limb {
  figure::Bone bone;
  float mass_share;
  Shape shape;
  Vec3 size;  // box: edges; sphere and capsule: x is the radius
  Vec3 at;
};

constexpr Limb kLimbs[] = {
    {figure::kHips, 0.15f, Shape::kBox, {0.34f, 0.22f, 0.24f}, {0, -0.03f, 0}},
    {figure::kBody, 0.31f, Shape::kBox, {0.44f, 0.5f, 0.24f}, {0, 0.13f, 0}},
    {figure::kHead, 0.07f, Shape::kSphere, {0.13f, 0, 0}, {0, 0.05f, 0}},
    {figure::kArmLeft, 0.03f, Shape::kCapsule, {0.055f, 0, 0}, {-0.07f, -0.62f, 0}},
    {figure::kForearmLeft, 0.02f, Shape::kCapsule, {0.05f, 0, 0}, {0, -0.32f, 0}},
    {figure::kArmRight, 0.03f, Shape::kCapsule, {0.055f, 0, 0}, {0.07f, -0.62f, 0}},
    {figure::kForearmRight, 0.02f, Shape::kCapsule, {0.05f, 0, 0}, {0, -0.32f, 0}},
    {figure::kLegLeft, 0.1f, Shape::kCapsule, {0.075f, 0, 0}, {0, -0.86f, 0}},
    {figure::kShinLeft, 0.06f, Shape::kCapsule, {0.065f, 0, 0}, {0, -0.44f, 0}},
    {figure::kLegRight, 0.1f, Shape::kCapsule, {0.075f, 0, 0}, {0, -0.86f, 0}},
    {figure::kShinRight, 0.06f, Shape::kCapsule, {0.065f, 0, 0}, {0, -0.44f, 0}},
};

// The joint that holds a limb to the limb above, at `anchor` in the limb's space. Limits in
// degrees: a cone-twist's swing about `swing_axis`, its swing about the third axis and its
// twist about `axis`; a hinge's lowest and highest bend about `axis`.
struct LimbJoint {
  figure::Bone bone;
  JointKind kind;
  Vec3 anchor, axis, swing_axis;
  Vec3 limits;
};

constexpr Vec3 kDown{0, -1, 0}, kUp{0, 1, 0}, kAcross{1, 0, 0}, kAhead{0, 0, 1};
constexpr JointKind kCone = JointKind::kConeTwist, kHinge = JointKind::kHinge;

// Elbows bend at negative turns about x, knees at positive ones (the figure's own convention);
// the limits leave a few degrees past straight so a straight limb does not fight its stop.
constexpr LimbJoint kJoints[] = {
    {figure::kBody, kCone, {0, -0.12f, 0}, kUp, kAcross, {30, 20, 20}},  // the waist
    {figure::kHead, kCone, {0, -0.12f, 0}, kUp, kAcross, {35, 25, 45}},  // the neck
    {figure::kArmLeft, kCone, {}, kDown, kAcross, {75, 60, 40}},
    {figure::kForearmLeft, kHinge, {}, kAcross, kAhead, {-130, 3, 0}},
    {figure::kArmRight, kCone, {}, kDown, kAcross, {75, 60, 40}},
    {figure::kForearmRight, kHinge, {}, kAcross, kAhead, {-130, 3, 0}},
    {figure::kLegLeft, kCone, {}, kDown, kAcross, {60, 30, 20}},
    {figure::kShinLeft, kHinge, {}, kAcross, kAhead, {-3, 140, 0}},
    {figure::kLegRight, kCone, {}, kDown, kAcross, {60, 30, 20}},
    {figure::kShinRight, kHinge, {}, kAcross, kAhead, {-3, 140, 0}},
};

std::string_view NameOf(const Limb& l) { return figure::kBoneNames[static_cast<size_t>(l.bone)]; }

bool IsLimb(std::string_view name) {
  for (const Limb& l : kLimbs) {
    if (NameOf(l) == name) return true;
  }
  return false;
}

GameObject* Find(GameObject& hips, const Limb& l) {
  return hips.name() == NameOf(l) ? &hips : hips.FindChild(NameOf(l));
}

// Where the limb's capsule ends: at the next limb down, if the figure has one.
Vec3 CapsuleEnd(const GameObject& o, const Limb& l) {
  for (const GameObject* c : o.children()) {
    if (IsLimb(c->name())) return c->transform().local_position();
  }
  return l.at;
}

// Returns the collider's centre, where the limb's mass sits.
Vec3 AddCollider(GameObject& o, const Limb& l) {
  Collider* c = nullptr;
  switch (l.shape) {
    case Shape::kBox: {
      auto* box = o.AddComponent<BoxCollider>();
      box->size = l.size;
      box->center = l.at;
      c = box;
      break;
    }
    case Shape::kSphere: {
      auto* ball = o.AddComponent<SphereCollider>();
      ball->radius = l.size.x;
      ball->center = l.at;
      c = ball;
      break;
    }
    case Shape::kCapsule: {
      const Vec3 end = CapsuleEnd(o, l);
      auto* cap = o.AddComponent<CapsuleCollider>();
      cap->radius = l.size.x;
      cap->height = std::abs(end.y);
      cap->center = end * 0.5f;
      c = cap;
      break;
    }
  }
  c->friction = 0.8f;
  c->set_enabled(false);  // alive: it touches nothing
  return c->center;
}

void AddJoint(GameObject& o, figure::Bone bone) {
  const LimbJoint* l = nullptr;
  for (const LimbJoint& j : kJoints) {
    if (j.bone == bone) l = &j;
  }
  RigidBody* above = o.parent() ? o.parent()->GetComponentInParent<RigidBody>() : nullptr;
  if (!l || !above) return;
  Joint* j = nullptr;
  if (l->kind == kCone) {
    auto* cone = o.AddComponent<ConeTwistJoint>();
    cone->swing1_degrees = l->limits.x;
    cone->swing2_degrees = l->limits.y;
    cone->twist_degrees = l->limits.z;
    j = cone;
  } else {
    auto* hinge = o.AddComponent<HingeJoint>();
    hinge->lower_degrees = l->limits.x;
    hinge->upper_degrees = l->limits.y;
    j = hinge;
  }
  j->connectedBody = above;
  j->anchor = l->anchor;
  j->axis = l->axis;
  j->swing_axis = l->swing_axis;
}

}  // namespace

int BuildRagdoll(GameObject& hips, float mass) {
  float shares = 0;
  for (const Limb& l : kLimbs) {
    if (Find(hips, l)) shares += l.mass_share;
  }
  int made = 0;
  // Table order is top-down: a limb's body exists before the joint below it looks for it.
  for (const Limb& l : kLimbs) {
    GameObject* o = Find(hips, l);
    if (!o) continue;
    auto* body = o->AddComponent<RigidBody>();
    body->isKinematic = true;
    body->mass = mass * l.mass_share / shares;
    body->drag = 0.05f;
    body->angularDrag = 1.9f;  // a limp body settles instead of flailing
    body->centerOfMass = AddCollider(*o, l);
    AddJoint(*o, l.bone);
    ++made;
  }
  return made;
}

}  // namespace zv::game

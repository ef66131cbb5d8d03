// The pedestrian's ragdoll on the test street with real Bullet: alive, its limbs follow the
// figure and touch nothing; killed, every limb falls limp and the joints hold it together.
#include <gtest/gtest.h>

#include <algorithm>

#include "citylife/pedestrian_world.h"
#include "platform/physics/joint.h"

namespace zv::game {
namespace {

using testing::PedestrianWorld;

struct Limbs {
  std::vector<RigidBody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<Joint*> joints;
};

Limbs LimbsOf(GameObject& pedestrian) {
  Limbs out;
  GameObject* hips = pedestrian.FindChild("ragdoll_hips");
  out.bodies = hips->GetComponentsInChildren<RigidBody>();
  out.colliders = hips->GetComponentsInChildren<Collider>();
  out.joints = hips->GetComponentsInChildren<Joint>();
  return out;
}

TEST(RagdollTest, EveryLimbHasABodyAndAColliderAndEachJointHoldsTheLimbAbove) {
  PedestrianWorld w;
  w.Spawn();
  w.world.Step();
  const Limbs limbs = LimbsOf(*w.pedestrian.get());
  EXPECT_EQ(limbs.bodies.size(), kRagdollBones.size());
  EXPECT_EQ(limbs.colliders.size(), kRagdollBones.size());
  ASSERT_EQ(limbs.joints.size(), kRagdollBones.size() - 1) << "every limb but the hips";
  float mass = 0;
  for (const RigidBody* b : limbs.bodies) mass += b->mass;
  EXPECT_NEAR(mass, 70, 0.01f);
  for (const Joint* j : limbs.joints) {
    SCOPED_TRACE(j->gameObject()->name());
    ASSERT_TRUE(j->connectedBody);
    EXPECT_EQ(j->connectedBody->gameObject(), j->gameObject()->parent()) << "the limb above";
    EXPECT_LT(Distance(j->PivotOnThis(), j->PivotOnConnected()), 1e-4f);
  }
  const auto kind = [&](const char* limb) {
    return w.pedestrian.get()->FindChild(limb)->GetComponent<Joint>()->kind();
  };
  EXPECT_EQ(kind("shin_left"), JointKind::kHinge);
  EXPECT_EQ(kind("forearm_right"), JointKind::kHinge);
  EXPECT_EQ(kind("arm_left"), JointKind::kConeTwist);
  EXPECT_EQ(kind("head"), JointKind::kConeTwist);
}

TEST(RagdollTest, AliveTheLimbsFollowTheFigureAndTheCarDrivesThrough) {
  PedestrianWorld w;
  w.Spawn();
  w.world.Run(0.5);
  GameObject* leg = w.pedestrian.get()->FindChild("leg_left");
  PhysicsWorld& physics = *w.world.engine.service<PhysicsWorld>();
  const Limbs limbs = LimbsOf(*w.pedestrian.get());
  // It walks, and its leg swings as an animation would swing it.
  for (int i = 0; i < 60; ++i) {
    leg->transform().set_local_euler_angles({25 * std::sin(i * 0.2f), 0, 0});
    w.world.Step();
    physics.Sync();
    for (const RigidBody* b : limbs.bodies) {
      ASSERT_TRUE(b->isKinematic);
      const Vec3 centre = b->gameObject()->transform().TransformPoint(b->centerOfMass);
      ASSERT_LT(Distance(b->position(), centre), 1e-4f)
          << b->gameObject()->name() << " at step " << i;
    }
  }
  for (const Collider* c : limbs.colliders) EXPECT_FALSE(c->enabled());
  EXPECT_EQ(physics.working_joint_count(), 0u) << "nothing to hold while it is alive";
  // A car at 5 m/s knocks it down but passes through it at its speed and on its line.
  GameObject* car = w.Hit(5, "Vehicle", 0.5f);
  auto* car_body = car->GetComponent<RigidBody>();
  const float z = car->transform().position().z;
  w.world.Run(0.6);
  ASSERT_NE(w.ai(), nullptr);
  EXPECT_TRUE(w.ai()->fear) << "it was hit";
  EXPECT_NEAR(car_body->velocity().x, -5, 0.05f);
  EXPECT_NEAR(car->transform().position().z, z, 0.01f);
  EXPECT_LT(car->transform().position().x, w.pedestrian.get()->transform().position().x - 0.5f)
      << "the car is past it";
}

TEST(RagdollTest, AHardHitLetsEveryLimbFallLimpAndTheJointsHold) {
  PedestrianWorld w;
  w.Spawn();
  w.world.Run(0.5);
  GameObject* car = w.Hit(15);
  // The car keeps going until the death: then it is taken away, so the body falls alone.
  for (int i = 0; i < 30 && w.ai(); ++i) w.world.Step();
  ASSERT_EQ(w.ai(), nullptr) << "killed";
  GameObject* pedestrian = w.pedestrian.get();
  const Limbs limbs = LimbsOf(*pedestrian);
  w.world.Step();
  w.world.scene().Destroy(car);
  for (const RigidBody* b : limbs.bodies) EXPECT_FALSE(b->isKinematic) << b->gameObject()->name();
  for (const Collider* c : limbs.colliders) EXPECT_TRUE(c->enabled()) << c->gameObject()->name();
  GameObject* hips = pedestrian->FindChild("ragdoll_hips");
  GameObject* head = pedestrian->FindChild("head");
  const float head_before = head->transform().position().y;
  float worst_gap = 0, settled_gap = 0, farthest = 0;
  for (int i = 0; i < 240; ++i) {
    w.world.Step();
    for (const Joint* j : limbs.joints) {
      const float gap = Distance(j->PivotOnThis(), j->PivotOnConnected());
      (i < 180 ? worst_gap : settled_gap) = std::max(i < 180 ? worst_gap : settled_gap, gap);
    }
    for (const RigidBody* b : limbs.bodies)
      farthest = std::max(farthest, Distance(b->position(), hips->transform().position()));
  }
  EXPECT_EQ(w.world.engine.service<PhysicsWorld>()->working_joint_count(), limbs.joints.size());
  // The blow of a car at 15 m/s stretches a joint for a few steps (Bullet's solver gives the
  // limbs the car does not touch only part of the blow in that step); it closes again after.
  EXPECT_LT(worst_gap, 0.25f) << "no joint comes apart";
  EXPECT_LT(settled_gap, 0.01f) << "lying, every joint is closed";
  EXPECT_LT(farthest, 1.3f) << "no limb leaves the body";
  // It lies on the street, the head down near the ground, and comes to rest there.
  EXPECT_GT(head_before, 1.4f);
  EXPECT_LT(head->transform().position().y, 0.5f);
  EXPECT_LT(hips->transform().position().y, 0.5f);
  for (const RigidBody* b : limbs.bodies) {
    EXPECT_GT(b->position().y, -0.05f) << b->gameObject()->name() << " stays above the ground";
    EXPECT_LT(glm::length(b->velocity()), 0.5f) << b->gameObject()->name();
  }
}

TEST(RagdollTest, AFrightenedPedestrianFreezesForAVehicleWithinTwoMetresOnly) {
  for (const float gap : {1.5f, 3.0f}) {
    SCOPED_TRACE(gap);
    PedestrianWorld w;
    AICharacterControl* ai = w.Spawn();
    w.world.Run(0.5);
    ai->StartCoroutine(ai->agent_padenie_car());
    w.world.Run(3.2);  // the fall's pause is over: it walks again
    ASSERT_FALSE(ai->agent->isStopped());
    GameObject* car = w.world.scene().CreateObject("car");
    car->set_tag("Vehicle");
    bool froze = false, gestured = false;
    float longest = 0;
    for (int i = 0; i < 150; ++i) {  // 2.5 s: the frightened check runs twice
      car->transform().set_position(w.pedestrian.get()->transform().position() + Vec3(gap, 0, 0));
      w.world.Step();
      froze = froze || ai->agent->isStopped();
      longest = std::max(longest, ai->action_timer);
      for (const char* g : {"hello_anim01", "talk_no_anim", "angry1_anim", "angry2_anim"})
        gestured = gestured || w.animator()->GetBool(g);
    }
    EXPECT_EQ(froze, gap < 2);
    EXPECT_LE(longest, 0.3f) << "a short freeze, not a pause";
    EXPECT_FALSE(ai->near_car) << "it does not turn to the car";
    EXPECT_FALSE(gestured);
  }
}

}  // namespace
}  // namespace zv::game

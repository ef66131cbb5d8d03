#include <cmath>

#include "physics_fixture.h"
#include "platform/physics/joint.h"

namespace zv::testing {
namespace {

using Joints = PhysicsFixture;

// A bar 1 m long hanging from a fixed block by its top end.
struct Hanging {
  GameObject* block = nullptr;
  GameObject* bar = nullptr;
  Joint* joint = nullptr;
};

template <class J>
Hanging HangBar(Scene& s, Vec3 top, bool bar_kinematic = false) {
  Hanging h;
  h.block = s.CreateObject("block");
  h.block->transform().set_position(top + Vec3(0, 0.1f, 0));
  h.block->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
  auto* fixed = h.block->AddComponent<RigidBody>();
  fixed->isKinematic = true;
  h.bar = s.CreateObject("bar");
  h.bar->transform().set_position(top - Vec3(0, 0.5f, 0));
  h.bar->AddComponent<BoxCollider>()->size = {0.1f, 1, 0.1f};
  auto* body = h.bar->AddComponent<RigidBody>();
  body->mass = 5;
  body->isKinematic = bar_kinematic;
  body->allowSleep = false;
  auto* j = h.bar->AddComponent<J>();
  j->connectedBody = fixed;
  j->anchor = {0, 0.5f, 0};
  j->axis = std::is_same_v<J, HingeJoint> ? Vec3(1, 0, 0) : Vec3(0, -1, 0);
  h.joint = j;
  return h;
}

// The bar's turn about +x from hanging straight down, in degrees (positive: its foot goes -z).
float TurnAboutX(const GameObject* bar) {
  const Vec3 down = bar->transform().rotation() * Vec3(0, -1, 0);
  return glm::degrees(std::atan2(-down.z, -down.y));
}

TEST_F(Joints, AConeTwistHoldsItsPivotAndKeepsTheSwingInsideItsCone) {
  Hanging h;
  Build([&](Scene& s) {
    h = HangBar<ConeTwistJoint>(s, {0, 5, 0});
    auto* cone = static_cast<ConeTwistJoint*>(h.joint);
    cone->swing1_degrees = 30;
    cone->swing2_degrees = 30;
  });
  Run(0.1);
  ASSERT_EQ(world_->working_joint_count(), 1u);
  auto* body = h.bar->GetComponent<RigidBody>();
  body->set_velocity({0, 0, 6});  // a kick that would swing it far past 30 degrees
  float widest = 0, worst_gap = 0;
  for (int i = 0; i < 150; ++i) {
    Run(0.02);
    const Vec3 down = h.bar->transform().rotation() * Vec3(0, -1, 0);
    widest = std::max(widest, glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
    worst_gap = std::max(worst_gap, Distance(h.joint->PivotOnThis(), h.joint->PivotOnConnected()));
  }
  EXPECT_GT(widest, 20) << "it swings";
  EXPECT_LT(widest, 36) << "but stays inside the cone";
  EXPECT_LT(worst_gap, 0.03f) << "the pivot holds";
  EXPECT_NEAR(h.bar->transform().position().y, 4.5f, 0.1f) << "it hangs, it does not fall";
}

TEST_F(Joints, AHingeTurnsOnlyAboutItsAxisAndBetweenItsLimits) {
  // Limits -10..60 about +x: spun either way hard, it stops at the limit on that side.
  for (const float spin : {12.0f, -12.0f}) {
    SCOPED_TRACE(spin);
    Hanging h;
    Build([&](Scene& s) {
      h = HangBar<HingeJoint>(s, {0, 5, 0});
      auto* hinge = static_cast<HingeJoint*>(h.joint);
      hinge->lower_degrees = -10;
      hinge->upper_degrees = 60;
    });
    Run(0.1);
    h.bar->GetComponent<RigidBody>()->set_angular_velocity({spin, 0, 0});
    float lowest = 0, highest = 0, sideways = 0;
    for (int i = 0; i < 60; ++i) {
      Run(0.02);
      lowest = std::min(lowest, TurnAboutX(h.bar));
      highest = std::max(highest, TurnAboutX(h.bar));
      sideways = std::max(sideways, std::abs(h.bar->transform().position().x));
    }
    EXPECT_GE(lowest, -13);
    EXPECT_LE(highest, 63);
    if (spin > 0)
      EXPECT_GT(highest, 40);
    else
      EXPECT_LT(lowest, -7);
    EXPECT_LT(sideways, 0.02f) << "nothing turns it about another axis";
  }
}

TEST_F(Joints, AKinematicLimbFollowsItsParentsAndAJointWorksOnceItIsSimulated) {
  Hanging h;
  GameObject* rig = nullptr;
  Build([&](Scene& s) {
    rig = s.CreateObject("rig");
    h = HangBar<ConeTwistJoint>(s, {0, 5, 0}, /*bar_kinematic=*/true);
    h.block->SetParent(rig);
    h.bar->SetParent(h.block);
    Ground(s);
  });
  Run(0.1);
  EXPECT_EQ(world_->working_joint_count(), 0u) << "two kinematic bodies: nothing to hold";
  // Moving the rig carries the limb; its body goes along without a write of its own.
  rig->transform().set_position({3, 0, 0});
  Run(0.04);
  auto* bar = h.bar->GetComponent<RigidBody>();
  ASSERT_NE(bar->bullet_body(), nullptr);
  EXPECT_NEAR(bar->position().x, 3, 1e-3f);
  // Let go: the limb hangs from its joint and swings, and its object shows where it is.
  bar->SetKinematic(false);
  Run(0.04);
  EXPECT_EQ(world_->working_joint_count(), 1u);
  bar->set_velocity({0, 0, 4});
  Run(0.3);
  EXPECT_GT(std::abs(TurnAboutX(h.bar)), 5);
  EXPECT_LT(Distance(h.bar->transform().position(), bar->position()), 1e-3f);
  EXPECT_LT(Distance(h.joint->PivotOnThis(), h.joint->PivotOnConnected()), 0.03f);
  // The block let go too: the pair falls together, still joined, and lies on the ground.
  h.block->GetComponent<RigidBody>()->SetKinematic(false);
  Run(3);
  EXPECT_LT(h.bar->transform().position().y, 0.5f);
  EXPECT_LT(Distance(h.joint->PivotOnThis(), h.joint->PivotOnConnected()), 0.03f);
  EXPECT_LT(Distance(h.bar->transform().position(), bar->position()), 1e-3f)
      << "a body under another body is shown where it is";
  // Removing a joined body ends its joint with it.
  engine_->scene().Destroy(h.block);
  Run(0.04);
  EXPECT_EQ(world_->working_joint_count(), 0u);
}

}  // namespace
}  // namespace zv::testing

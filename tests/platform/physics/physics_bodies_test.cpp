/*
 * Checks how rigid bodies, colliders and ray queries behave in a physics world stepped by the
 * engine at 0.02 s a frame. Each test fills a scene through Build, keeps raw pointers to the
 * objects it made, advances time with Run, then reads transforms and velocities back. Expected
 * positions come from collider sizes, with small tolerances for the solver.
 */
#include <cmath>

#include "physics_fixture.h"

namespace zv::testing {
namespace {

using Bodies = PhysicsFixture;

TEST_F(Bodies, FallingBallComesToRestOnTheGround) {
  GameObject* ball = nullptr;
  Build([&](Scene& s) {
    Ground(s, 20);
    ball = Ball(s, "ball", {0, 25, 0});
  });
  Run(0.5);
  EXPECT_LT(ball->transform().position().y, 24.0f);  // it falls
  Run(3);
  // The ground's top is at 20 and the ball's radius is 0.5, so its centre rests at 20.5.
  EXPECT_NEAR(ball->transform().position().y, 20.5f, 0.05f);
  EXPECT_NEAR(glm::length(ball->GetComponent<RigidBody>()->velocity()), 0.0f, 0.05f);
}

TEST_F(Bodies, MovingTheObjectTeleportsTheBodyAndStopsIt) {
  GameObject* ball = nullptr;
  Build([&](Scene& s) {
    Ground(s);
    ball = Ball(s, "ball", {0, 0.5f, 0});
  });
  Run(0.1);
  ball->GetComponent<RigidBody>()->set_velocity({10, 0, 0});
  Run(0.2);
  // Proves the ball is really moving, or the near-zero speed checked after the teleport would mean
  // nothing.
  ASSERT_GT(ball->GetComponent<RigidBody>()->velocity().x, 5.0f);
  ball->transform().set_position({-50, 3, 7});
  // A single frame is enough to take over the new position. Height is left unchecked because the
  // ball is in the air and gravity acts again.
  engine_->Frame(0.02);
  const Vec3 p = ball->transform().position();
  EXPECT_NEAR(p.x, -50, 0.01f);
  EXPECT_NEAR(p.z, 7, 0.01f);
  EXPECT_NEAR(ball->GetComponent<RigidBody>()->velocity().x, 0, 0.01f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
  GameObject* k = nullptr;
  Build([&](Scene& s) {
    k = Ball(s, "lift", {0, 5, 0});
    k->GetComponent<RigidBody>()->isKinematic = true;
  });
  Run(1);
  EXPECT_NEAR(k->transform().position().y, 5, 1e-4f);
  k->transform().set_position({1, 6, 0});
  Run(0.1);
  EXPECT_NEAR(k->transform().position().y, 6, 1e-4f);
}

TEST_F(Bodies, BodyAddedAtRunTimeTakesTheCollidersAlreadyThere) {
  GameObject* crate = nullptr;
  Build([&](Scene& s) {
    Ground(s);
    crate = s.CreateObject("crate");
    crate->transform().set_position({0, 3, 0});
    crate->AddComponent<BoxCollider>();
  });
  Run(0.5);
  // With a collider but no RigidBody, the crate must hang in the air for 25 frames.
  EXPECT_NEAR(crate->transform().position().y, 3, 1e-4f);  // static so far
  crate->AddComponent<RigidBody>()->mass = 5;
  Run(2);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, DisabledColliderLetsBodiesFallThrough) {
  GameObject* ground = nullptr;
  GameObject* ball = nullptr;
  Build([&](Scene& s) {
    ground = Ground(s);
    ball = Ball(s, "ball", {0, 2, 0});
  });
  Run(1);
  ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  // The ball already rests on this collider, so the contact that holds it up has to end as well.
  ground->GetComponent<BoxCollider>()->set_enabled(false);
  Run(1);
  EXPECT_LT(ball->transform().position().y, -2.0f);
}

// Static colliders are mirrored only when their objects change: every kind of change counts.
TEST_F(Bodies, StaticCollidersFollowMovesParentsHidingAndLayersAfterTheyHaveSettled) {
  GameObject* block = nullptr;
  GameObject* holder = nullptr;
  Build([&](Scene& s) {
    holder = s.CreateObject("holder");
    block = s.CreateObject("block", holder);
    block->transform().set_local_position({0, 0, 10});
    block->AddComponent<BoxCollider>()->size = {4, 4, 1};
  });
  Run(0.5);
  // A miss gives -1, so the checks for a value below 0 mean "nothing hit". The mask 1u has only
  // bit 0 set, which is layer 0.
  auto hit_distance = [&] {
    RaycastHit hit;
    return world_->Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit, 1u) ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(hit_distance(), 9.5f, 0.05f);
  block->transform().set_local_position({0, 0, 20});
  Run(0.1);
  EXPECT_NEAR(hit_distance(), 19.5f, 0.05f);
  // The block is 1 m thick, so its near face is at 5 + 20 - 0.5 = 24.5.
  holder->transform().set_position({0, 0, 5});  // the parent carries it
  Run(0.1);
  EXPECT_NEAR(hit_distance(), 24.5f, 0.05f);
  holder->SetActive(false);
  Run(0.1);
  EXPECT_LT(hit_distance(), 0);
  holder->SetActive(true);
  Run(0.1);
  EXPECT_NEAR(hit_distance(), 24.5f, 0.05f);
  block->set_layer(3);  // the ray looks at layer 0 only
  Run(0.1);
  EXPECT_LT(hit_distance(), 0);
  GameObject* other = engine_->scene().CreateObject("other");
  other->transform().set_position({0, 0, 40});
  // Passing false keeps the local position, so the block jumps from z 25 to 40 + 20 = 60 and the
  // ray meets it at 59.5.
  block->SetParent(other, false);
  block->set_layer(0);
  Run(0.1);
  EXPECT_NEAR(hit_distance(), 59.5f, 0.05f);
  other->transform().set_position({0, 0, 30});
  Run(0.1);
  EXPECT_NEAR(hit_distance(), 49.5f, 0.05f);
}

TEST_F(Bodies, RaycastReportsDistanceColliderAndSkipsTriggers) {
  GameObject* wall = nullptr;
  Build([&](Scene& s) {
    GameObject* t = s.CreateObject("zone");
    t->transform().set_position({0, 0, 5});
    auto* tc = t->AddComponent<BoxCollider>();
    tc->size = {4, 4, 1};
    tc->is_trigger = true;
    wall = s.CreateObject("wall");
    wall->transform().set_position({0, 0, 10});
    wall->AddComponent<BoxCollider>()->size = {4, 4, 1};
  });
  RaycastHit hit;
  // The trigger's near face is at 4.5, so a distance of 9.5 shows the ray went through it to the
  // wall.
  ASSERT_TRUE(world_->Raycast({0, 0, 0}, {0, 0, 1}, 50, &hit));
  EXPECT_NEAR(hit.distance, 9.5f, 0.05f);
  EXPECT_EQ(hit.collider->gameObject(), wall);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  // The range of 9 ends before the wall's face at 9.5.
  EXPECT_FALSE(world_->Raycast({0, 0, 0}, {0, 0, 1}, 9, &hit));
  wall->set_layer(3);
  // The mask has every bit but 3. No frame runs after set_layer, so the query itself must see the
  // new layer.
  EXPECT_FALSE(world_->Raycast({0, 0, 0}, {0, 0, 1}, 50, &hit, ~(1u << 3)));
}

// A body at a boosted car's top speed (65 m/s) meets a 0.3 m kerb-thin wall: it must stop.
TEST_F(Bodies, FastBodyDoesNotPassThroughAThinWall) {
  // At 0.02 s a frame these speeds cover 0.6, 1.3 and 1.8 m per frame, each more than the wall's
  // thickness.
  for (float speed : {30.0f, 65.0f, 90.0f}) {
    GameObject* box = nullptr;
    Build([&](Scene& s) {
      GameObject* wall = s.CreateObject("wall");
      wall->transform().set_position({0, 0, 20});
      wall->AddComponent<BoxCollider>()->size = {10, 10, 0.3f};
      box = s.CreateObject("box");
      box->AddComponent<BoxCollider>()->size = {1.8f, 1.2f, 4.4f};
      auto* rb = box->AddComponent<RigidBody>();
      rb->mass = 1200;
      rb->useGravity = false;
    });
    engine_->Frame(0.02);
    box->GetComponent<RigidBody>()->set_velocity({0, 0, speed});
    // The box's front starts at 2.2 and the wall's face is at 19.85; even 30 m/s closes that gap
    // in about 0.6 s.
    Run(1.5);
    EXPECT_LT(box->transform().position().z, 20.0f) << "at " << speed << " m/s";
  }
}

}  // namespace
}  // namespace zv::testing

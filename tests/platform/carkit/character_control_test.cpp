/*
 * Drives a walking man through a simulated scene: a test sets his stick input, lets time run and
 * checks where his body ends up. Walker builds the same man each time, and the test adds the
 * obstacles around him. Each test first runs a while without input so that he settles; move_input
 * then stays in force until it is changed. The jump is asked for through the bridge instead of the
 * stick.
 */
#include "platform/carkit/character_control.h"

#include "carkit_fixture.h"

namespace zv::testing {
namespace {

using Character = KitFixture;

// The capsule's centre is 1.1 above the origin and half its height is 0.7, so its lower end hangs
// clear of the feet. The tests still expect the origin at y = 0 on flat ground, so the collider
// alone does not carry him.
GameObject* Walker(Scene& s, Vec3 at) {
  GameObject* man = s.CreateObject("man");
  man->set_tag("Player");
  man->transform().set_position(at);
  auto* cap = man->AddComponent<CapsuleCollider>();
  cap->radius = 0.3f;
  cap->height = 1.4f;
  cap->center = {0, 1.1f, 0};
  cap->friction = 0;
  auto* rb = man->AddComponent<RigidBody>();
  rb->mass = 70;
  rb->freezeRotation = true;
  rb->allowSleep = false;
  man->AddComponent<CharacterControl>();
  return man;
}

TEST_F(Character, WalksRunsAndFacesWhereItGoes) {
  GameObject* man = nullptr;
  Build([&](Scene& s) { man = Walker(s, {0, 0.2f, 0}); });
  Run(1);
  EXPECT_NEAR(man->transform().position().y, 0, 0.03f);
  auto* cc = man->GetComponent<CharacterControl>();
  cc->move_input = {0, 0.5f};
  Run(2);
  // Half the stick, half the walking pace.
  EXPECT_NEAR(glm::length(man->GetComponent<RigidBody>()->velocity()), cc->walk_speed * 0.5f,
              0.05f);
  cc->move_input = {1, 0};
  Run(2);
  EXPECT_NEAR(man->GetComponent<RigidBody>()->velocity().x, cc->run_speed, 0.1f);
  EXPECT_NEAR(Yaw(man), 90, 1);
  cc->move_input = {0, 0};
  Run(1);
  const Vec3 p = man->transform().position();
  Run(2);
  EXPECT_LT(glm::length(man->transform().position() - p), 0.01f);
}

TEST_F(Character, ClimbsKerbsAndStepsButNotWalls) {
  GameObject* man = nullptr;
  Build([&](Scene& s) {
    man = Walker(s, {0, 0, 0});
    // Half the height as y puts each step's underside at 0. The low one covers z 2 to 4 and the
    // high one z 4 to 6, so z above 4.3 with y near 0.3 means he stands on the second.
    const float heights[] = {0.15f, 0.3f};
    for (int i = 0; i < 2; ++i) {
      GameObject* step = s.CreateObject("step");
      step->transform().set_position({0, heights[i] * 0.5f, 3.0f + i * 2.0f});
      step->AddComponent<BoxCollider>()->size = {6, heights[i], 2};
    }
    GameObject* wall = s.CreateObject("wall");
    // One deep and centred on z = 9, so the near face is at 8.5, the limit checked below.
    wall->transform().set_position({0, 1, 9});
    wall->AddComponent<BoxCollider>()->size = {6, 2, 1};
  });
  Run(0.5);
  man->GetComponent<CharacterControl>()->move_input = {0, 1};
  Run(1);
  EXPECT_NEAR(man->transform().position().y, 0.3f, 0.05f);
  EXPECT_GT(man->transform().position().z, 4.3f);
  Run(3);
  EXPECT_LT(man->transform().position().z, 8.5f);  // the wall stops it
}

TEST_F(Character, KeepsToASlopeWithoutSliding) {
  GameObject* man = nullptr;
  Build([&](Scene& s) {
    GameObject* ramp = s.CreateObject("ramp");
    ramp->transform().set_position({0, 0, 10});
    ramp->transform().set_euler_angles({-20, 0, 0});
    ramp->AddComponent<BoxCollider>()->size = {10, 0.5f, 20};
    man = Walker(s, {0, 4, 10});
  });
  Run(1.5);
  const Vec3 p = man->transform().position();
  Run(3);
  EXPECT_LT(glm::length(man->transform().position() - p), 0.02f);
  man->GetComponent<CharacterControl>()->move_input = {0, 0.5f};
  Run(2);
  EXPECT_GT(man->transform().position().y, p.y + 0.6f);  // walks up it
}

TEST_F(Character, JumpsOncePerRequestAndClearsIt) {
  DrivingBridge::Install(&bridge_);
  bridge_.in_car_ = false;
  GameObject* man = nullptr;
  Build([&](Scene& s) { man = Walker(s, {0, 0, 0}); });
  Run(0.5);
  auto* cc = man->GetComponent<CharacterControl>();
  bridge_.jump = true;
  float top = 0;
  for (int i = 0; i < 100; ++i) {
    Run(0.02);
    top = std::max(top, man->transform().position().y);
  }
  EXPECT_FALSE(bridge_.jump);
  EXPECT_EQ(cc->jumps(), 1);
  // Height from take-off speed, v * v / (2 * g): 25 / 19.62 is about 1.27.
  EXPECT_NEAR(top, 5.0f * 5.0f / (2 * 9.81f), 0.25f);
  EXPECT_NEAR(man->transform().position().y, 0, 0.03f);
}

}  // namespace
}  // namespace zv::testing

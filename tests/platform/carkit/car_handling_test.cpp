/*
 * Checks how the car behaves at the edge of its grip and over uneven ground: sliding with the
 * handbrake, cornering at speed on different suspension travels, a change of travel while
 * standing, and a kerb followed by a wall. The two helpers measure sliding as the angle between
 * heading and motion and keep the worst value over a turn. Inputs live in the fixture's bridge and
 * outlast a rebuilt scene, so they are released before the next car is built.
 */
#include "carkit_fixture.h"

namespace zv::testing {
namespace {

using Handling = KitFixture;

// Angle between where the car points and where it goes, in degrees.
float SlipAngle(GameObject* car) {
  const Vec3 v = car->GetComponent<RigidBody>()->velocity();
  const Vec3 f = car->transform().forward();
  const Vec3 flat{v.x, 0, v.z};
  // Below 1 m/s the direction of travel means little, and at zero it could not be normalized, so
  // this counts as no slip.
  if (glm::length(flat) < 1) return 0;
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, hence
  // the clamp. The angle has no sign: a slide to either side counts alike.
  return glm::degrees(std::acos(
      Clamp(glm::dot(glm::normalize(flat), glm::normalize(Vec3(f.x, 0, f.z))), -1.0f, 1.0f)));
}

float MaxSlipInATurn(KitFixture& f, GameObject* car, bool handbrake) {
  f.Steer(1);
  f.Handbrake(handbrake);
  float worst = 0;
  // 60 frames are 1.2 s. TimeTo has already released the gas, so the car coasts through the turn.
  for (int i = 0; i < 60; ++i) {
    f.Run(0.02);
    worst = std::max(worst, SlipAngle(car));
  }
  f.Steer(0);
  f.Handbrake(false);
  return worst;
}

TEST_F(Handling, HandbrakeTurnSlidesTheTail) {
  GameObject* car = BuildOneCar(150);
  ASSERT_GT(TimeTo(car, 60), 0);
  const float grip = MaxSlipInATurn(*this, car, false);
  // A new car brought to the same 60 km/h gives both turns the same start, leaving the handbrake
  // as the only difference.
  car = BuildOneCar(150);
  ASSERT_GT(TimeTo(car, 60), 0);
  const float slide = MaxSlipInATurn(*this, car, true);
  EXPECT_LT(grip, 8);
  EXPECT_GT(slide, 15);
  EXPECT_GT(car->transform().up().y, 0.9f);  // a slide, not a roll
}

TEST_F(Handling, EverySuspensionTravelDrivesAndKeepsTheBodyOffTheGround) {
  for (float travel : {0.1f, 0.2f, 0.36f, 0.56f}) {
    GameObject* car = BuildOneCar(150, 180, travel);
    ASSERT_GT(TimeTo(car, 100), 0) << travel;
    Gas(true);
    Steer(1);
    float lowest = 1e9f;
    for (int i = 0; i < 100; ++i) {
      engine_->Frame(0.02);
      lowest = std::min(lowest, car->transform().position().y);
    }
    Gas(false);
    Steer(0);
    EXPECT_EQ(Ctl(car).grounded_wheels(), 4) << travel;
    // The body box's bottom (0.1 m below the origin) stays above the ground.
    EXPECT_GT(lowest - 0.1f, 0.05f) << travel;
    EXPECT_GT(car->transform().up().y, 0.95f) << travel;
  }
}

TEST_F(Handling, SuspensionTravelChangesTheRideHeightAtRunTime) {
  GameObject* car = BuildOneCar(150, 180, 0.1f);
  const float low = car->transform().position().y;
  for (auto* w : car->GetComponentsInChildren<WheelCollider>()) w->suspension_distance = 0.56f;
  // A body that has come to rest may be asleep and would then not react to the longer travel.
  car->GetComponent<RigidBody>()->WakeUp();
  Run(3);
  const float high = car->transform().position().y;
  EXPECT_GT(high - low, 0.2f);
}

TEST_F(Handling, KerbAtSpeedIsClimbedNotPassedThrough) {
  GameObject* car = nullptr;
  Build([&](Scene& s) {
    GameObject* kerb = s.CreateObject("kerb");
    // Half of the 0.15 m height puts the kerb's underside on the ground. The car meets it after
    // about 100 m and the wall after about 300 m.
    kerb->transform().set_position({0, 0.075f, -900});
    kerb->AddComponent<BoxCollider>()->size = {20, 0.15f, 0.3f};
    GameObject* wall = s.CreateObject("wall");
    wall->transform().set_position({0, 1, -700});
    wall->AddComponent<BoxCollider>()->size = {20, 2, 0.3f};
    CarBuild def;
    def.position = {0, 0.8f, -1000};
    car = BuildCar(s, def);
    Ctl(car).engine_power = 1350;
    Ctl(car).max_forward_speed_kmh = 234;
  });
  Run(2);
  Gas(true);
  Run(12);
  Gas(false);
  // Short of -700 the car has not gone through the wall, and beyond -720 it has crossed the kerb
  // and got close to the wall. The height check catches a fall through the ground.
  EXPECT_LT(car->transform().position().z, -700);
  EXPECT_GT(car->transform().position().z, -720);
  EXPECT_GT(car->transform().position().y, -1.0f);
}

}  // namespace
}  // namespace zv::testing

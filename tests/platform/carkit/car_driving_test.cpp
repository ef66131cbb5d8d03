/*
 * Drives one car on flat ground through the bridge's pedals and steering, and checks rest,
 * acceleration, speed limits, reversing, braking, turning and how inputs reach the controller. A
 * test builds its car with the fixture, which also lets it settle, then sets inputs that stay in
 * force until changed, and advances the engine in frames of 0.02 s. Measurements are taken between
 * frames, so releasing a pedal does not alter a speed read before the next frame.
 */
#include "carkit_fixture.h"

namespace zv::testing {
namespace {

using Driving = KitFixture;

TEST_F(Driving, StandsStillAtRestOnEverySuspensionTravel) {
  for (float travel : {0.1f, 0.36f, 0.56f}) {
    GameObject* car = BuildOneCar(150, 180, travel);
    Run(2);
    // The place is taken after two more seconds, so what is left of the settling does not count,
    // only creep over the next six.
    const Vec3 before = car->transform().position();
    Run(6);
    const Vec3 after = car->transform().position();
    EXPECT_LT(glm::length(after - before), 0.01f) << "travel " << travel;
    EXPECT_LT(Ctl(car).speed_kmh(), 0.1f) << "travel " << travel;
    EXPECT_EQ(Ctl(car).grounded_wheels(), 4) << "travel " << travel;
    EXPECT_GT(car->transform().up().y, 0.999f);
  }
}

TEST_F(Driving, MorePowerReachesSixtySooner) {
  // Each build loads a fresh scene, so the car is looked up again by name. A failed build gives
  // -1, the same value TimeTo returns when the speed is not reached, and the asserts below stop on
  // either.
  double t60 = BuildOneCar(60) ? TimeTo(engine_->scene().Find("car"), 60) : -1;
  double t150 = BuildOneCar(150) ? TimeTo(engine_->scene().Find("car"), 60) : -1;
  double t450 = BuildOneCar(450) ? TimeTo(engine_->scene().Find("car"), 60) : -1;
  ASSERT_GT(t60, 0);
  ASSERT_GT(t150, 0);
  ASSERT_GT(t450, 0);
  EXPECT_LT(t150, t60 * 0.7);
  EXPECT_LT(t450, t150);
  EXPECT_GT(t450, 1.1);  // grip, not power, limits the strongest engine (about 1.5 g)
}

TEST_F(Driving, ForwardLimitHoldsOnALongStraight) {
  for (float limit : {60.0f, 120.0f, 180.0f}) {
    GameObject* car = BuildOneCar(450, limit);
    Gas(true);
    float top = 0;
    // 50 * 40 frames of 0.02 s are 40 s. The peak catches a brief overshoot, and the speed at the
    // end shows that the car also stays near the limit.
    for (int i = 0; i < 50 * 40; ++i) {
      engine_->Frame(0.02);
      top = std::max(top, Ctl(car).speed_kmh());
    }
    Gas(false);
    EXPECT_LE(top, limit + 1.0f) << limit;
    EXPECT_GE(Ctl(car).speed_kmh(), limit - 3.0f) << limit;
  }
}

TEST_F(Driving, RaisedLimitIsReachedAndDroppedBackAfterward) {
  GameObject* car = BuildOneCar(450 * 3, 180 * 1.3f);
  Gas(true);
  Run(30);
  EXPECT_GT(Ctl(car).speed_kmh(), 225);
  EXPECT_GT(car->transform().up().y, 0.99f);  // flat and upright at top speed
  // The gas stays down while the limit drops from 234 to 180, so the controller itself has to
  // bring the car back under it.
  Ctl(car).engine_power = 450;
  Ctl(car).max_forward_speed_kmh = 180;
  Run(15);
  EXPECT_LT(Ctl(car).speed_kmh(), 181);
  Gas(false);
}

TEST_F(Driving, ReversesUpToItsReverseLimit) {
  GameObject* car = BuildOneCar(150);
  BackPedal(true);
  Run(10);
  BackPedal(false);
  EXPECT_LT(Ctl(car).forward_speed_kmh(), -30);
  EXPECT_GT(Ctl(car).forward_speed_kmh(), -Ctl(car).max_reverse_speed_kmh - 1);
  // The car starts at z = -1000 facing +z, so this asks for more than 10 m travelled backwards.
  EXPECT_LT(car->transform().position().z, -1010);
}

TEST_F(Driving, BrakingFromSpeedStopsAndThenHolds) {
  GameObject* car = BuildOneCar(150);
  ASSERT_GT(TimeTo(car, 80), 0);
  BackPedal(true);
  int frames = 0;
  // The same pedal also reverses the car, so the loop ends at 1 km/h, before it can drive off
  // backwards. The 500 frames cap a failed stop at 10 s.
  while (Ctl(car).forward_speed_kmh() > 1 && frames < 500) {
    engine_->Frame(0.02);
    ++frames;
  }
  BackPedal(false);
  // 80 km/h at about 9 m/s^2 stops in about 2.5 s.
  EXPECT_NEAR(frames * 0.02, 2.5, 0.8);
  Run(3);
  const Vec3 p = car->transform().position();
  Run(3);
  EXPECT_LT(glm::length(car->transform().position() - p), 0.02f);
}

TEST_F(Driving, SteersRightAndLeftAndHoldsAWheelOfGrip) {
  GameObject* car = BuildOneCar(150);
  ASSERT_GT(TimeTo(car, 40), 0);
  Gas(true);
  const float yaw0 = Yaw(car);
  Steer(1);
  Run(1.5);
  Steer(0);
  // Both turns are measured from yaw0. If the right turn ends at 50 degrees, the left one must
  // bring the car below 30.
  const float right = DeltaAngle(yaw0, Yaw(car));
  EXPECT_GT(right, 20);
  Steer(-1);
  Run(3);
  Steer(0);
  Gas(false);
  EXPECT_LT(DeltaAngle(yaw0, Yaw(car)), right - 20);
  EXPECT_GT(car->transform().up().y, 0.97f);
}

TEST_F(Driving, ReadsTheBridgeExactly) {
  GameObject* car = BuildOneCar(150);
  auto& cc = Ctl(car);
  bridge_.steer = 1;
  engine_->Frame(0.02);
  // Steering moves towards the bridge's value by 0.07 a frame: one frame gives 0.07 and five more
  // give 6 * 0.07 = 0.42. It must then land on 0.1 exactly, without stepping past it.
  EXPECT_FLOAT_EQ(cc.steering(), 0.07f);
  Run(0.1);
  EXPECT_NEAR(cc.steering(), 0.42f, 1e-5f);
  bridge_.steer = 0.1f;
  Run(0.2);
  EXPECT_FLOAT_EQ(cc.steering(), 0.1f);

  bridge_.fwd = 0;
  bridge_.back = -0.6f;
  engine_->Frame(0.02);
  EXPECT_FLOAT_EQ(cc.throttle(), -0.6f);
  // The back pedal is still at -0.6 here, so 0.8 shows that the forward pedal wins; a sum would
  // give 0.2.
  bridge_.fwd = 0.8f;
  engine_->Frame(0.02);
  EXPECT_FLOAT_EQ(cc.throttle(), 0.8f);
  bridge_.hand = true;
  bridge_.shift = true;
  engine_->Frame(0.02);
  EXPECT_TRUE(cc.handbrake_on());
  EXPECT_TRUE(cc.boosting());
  // The kit reads no device of its own: keys held with the bridge at rest do nothing.
  bridge_ = TestBridge{};
  engine_->input().SetKey("w", true);
  Run(1);
  engine_->input().SetKey("w", false);
  EXPECT_LT(cc.speed_kmh(), 1);
}

TEST_F(Driving, NobodyInTheCarMeansNoThrottle) {
  bridge_.in_car_ = false;
  GameObject* car = BuildOneCar(150);
  bridge_.fwd = 1;
  Run(3);
  EXPECT_LT(Ctl(car).speed_kmh(), 0.5f);
}

}  // namespace
}  // namespace zv::testing

// Traffic cars on real Bullet: holding the lane's speed, stopping behind a stopped car,
// crossing a junction without a touch, getting unstuck, and the despawn of far unseen cars
// with the spawner's count following the cars that exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "traffic_world.h"

namespace zv::game::testing {
namespace {

TEST(Traffic, HoldsTheLaneSpeedWithinTenPercentAndKeepsItsLane) {
  TrafficWorld w;
  w.Load(StraightLane());
  GameObject* car = w.Car(0, 20);
  w.Run(15);  // up to speed
  float lo = 1e9f, hi = 0, off_lane = 0;
  for (int i = 0; i < 500; ++i) {
    w.Run(0.02);
    lo = std::min(lo, TrafficWorld::Speed(car));
    hi = std::max(hi, TrafficWorld::Speed(car));
    off_lane = std::max(off_lane, std::abs(car->transform().position().x - 1.75f));
  }
  EXPECT_GT(lo, kTownSpeed * 0.9f);
  EXPECT_LT(hi, kTownSpeed * 1.1f);
  EXPECT_LT(off_lane, 0.5f);
}

// The stopped car ahead is a traffic car on the lane (seen along the lanes) or a car of
// no lane at all (seen only by the driver's sphere cast).
TEST(Traffic, StopsBehindAStoppedCarWithoutTouchingIt) {
  for (bool on_lane : {true, false}) {
    TrafficWorld w;
    w.Load(StraightLane());
    GameObject* stopped = nullptr;
    if (on_lane) {
      stopped = w.Car(0, 400, /*parked=*/true);
    } else {
      stopped = w.world.scene().Instantiate(*TrafficCarTemplate(false), {1.75f, 0.6f, -600},
                                            Quat(1, 0, 0, 0));
    }
    GameObject* car = w.Car(0, 20);
    // Until it has stood still for a second (a car held by something off the lanes counts
    // as stuck a few seconds later).
    for (int still = 0, i = 0; still < 50 && i < 50 * 60; ++i) {
      w.Run(0.02);
      still = std::abs(TrafficWorld::Speed(car)) < 0.05f ? still + 1 : 0;
    }
    const float gap = stopped->transform().position().z - car->transform().position().z - 4.4f;
    EXPECT_LT(std::abs(TrafficWorld::Speed(car)), 0.2f) << on_lane;
    EXPECT_GT(gap, 0.5f) << on_lane;
    EXPECT_LT(gap, 6.0f) << on_lane;
    EXPECT_EQ(car->GetComponent<CarTouch>()->touches, 0) << on_lane;
    EXPECT_EQ(stopped->GetComponent<CarTouch>()->touches, 0) << on_lane;
  }
}

// Two cars come at a small crossing from two sides, from seeded random distances and with
// seeded random moves; they never touch. The bench runs a thousand of these.
TEST(Traffic, CrossingCarsNeverTouchOverSeededRuns) {
  int crossed = 0, runs = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    for (bool lights : {false, true}) {
      TrafficWorld w(seed);
      w.Load(Crossroads(lights));
      Random& r = w.world.engine.random();
      const int first = r.Range(0, 4);
      const int second = (first + 1 + r.Range(0, 3)) % 4;
      const ObjectRef cars[2] = {w.Car(2 * first, r.Range(60.0f, 136.0f)),
                                 w.Car(2 * second, r.Range(60.0f, 136.0f))};
      int touches = 0;
      bool through[2] = {false, false};
      // A whole cycle of the lights; a car that reaches the end of its road is removed.
      for (int step = 0; step < (lights ? 80 : 40); ++step) {
        w.Run(0.5);
        for (int k = 0; k < 2; ++k) {
          GameObject* c = cars[k].get();
          if (!c) continue;
          touches += c->GetComponent<CarTouch>()->touches;
          c->GetComponent<CarTouch>()->touches = 0;
          const int seg = TrafficWorld::Driver(c)->segment;
          through[k] |= !w.spawner->lanes->is_connector(seg) && seg % 2 == 1;
        }
      }
      ++runs;
      EXPECT_EQ(touches, 0) << "seed " << seed << " lights " << lights;
      crossed += through[0] && through[1] ? 1 : 0;
    }
  }
  EXPECT_GE(crossed, runs * 9 / 10);  // the cars did get through, not just wait
}

TEST(Traffic, WaitsAtARedLightAndGoesOnGreen) {
  TrafficWorld w;
  w.Load(Crossroads(true));
  // The second group (north- and south-bound) is red for the first group's green and amber.
  GameObject* car = w.Car(2, 100);
  w.Run(12);
  TrafficDriver* d = TrafficWorld::Driver(car);
  EXPECT_EQ(d->segment, 2);
  EXPECT_EQ(d->hold, static_cast<int>(TrafficHold::kLight));
  EXPECT_LT(std::abs(TrafficWorld::Speed(car)), 0.2f);
  EXPECT_LT(car->transform().position().z, -12.0f);  // behind its stop line
  w.Run(18);
  EXPECT_NE(TrafficWorld::Driver(car)->segment, 2);  // through on green
}

// Driven into a wall no cast sees, the car is stuck: unseen, it is removed and counted out;
// seen by a camera, it backs up and drives on.
TEST(Traffic, AStuckCarIsRemovedUnseenOrBacksUpAndDrivesOn) {
  for (bool seen : {false, true}) {
    TrafficWorld w(1, seen);
    w.Load(StraightLane());
    GameObject* wall = w.world.scene().CreateObject("wall");
    wall->transform().set_position({1.75f, 1, -880});
    wall->AddComponent<BoxCollider>()->size = {1.0f, 2, 0.5f};
    if (seen) {
      GameObject* cam = w.world.scene().CreateObject("cam");
      cam->transform().set_position({12, 6, -880});
      cam->transform().set_euler_angles({20, 270, 0});
      cam->AddComponent<Camera>()->far_clip = 500;
    }
    ObjectRef car = w.Car(0, 60);
    ASSERT_EQ(w.spawner->cars, 1);
    w.Run(20);
    if (!seen) {
      EXPECT_EQ(car.get(), nullptr);
      EXPECT_EQ(w.spawner->cars, 0);
      continue;
    }
    ASSERT_NE(car.get(), nullptr);
    float lowest = 1e9f;
    for (int i = 0; i < 400; ++i) {
      w.Run(0.02);
      lowest = std::min(lowest, car.get()->transform().position().z);
      if (TrafficWorld::Driver(car.get())->hold == static_cast<int>(TrafficHold::kBacking)) break;
    }
    EXPECT_EQ(TrafficWorld::Driver(car.get())->hold, static_cast<int>(TrafficHold::kBacking));
    w.Run(2.5);
    EXPECT_LT(car.get()->transform().position().z, lowest - 0.5f);  // backed up
  }
}

// Far is strictly more than the clear distance, and only an unseen car goes.
TEST(Traffic, DespawnTakesFarUnseenCarsAndTheCountFollows) {
  struct Case {
    float distance;
    bool in_view;
    bool stays;
  };
  for (const Case c : {Case{151, false, false}, Case{151, true, true}, Case{150, false, true}}) {
    TrafficWorld w(1, true);
    w.Load(StraightLane(), {1.75f, 0.9f, 300});
    GameObject* cam = w.world.scene().CreateObject("cam");
    cam->AddComponent<Camera>()->far_clip = 500;
    cam->transform().set_position({1.75f, 3, 150});
    cam->transform().set_euler_angles({0, c.in_view ? 180.0f : 0.0f, 0});
    ObjectRef car = w.Car(0, 1000, /*parked=*/true);
    car.get()->GetComponent<DestroySceneObject>()->clearDistance = 150;
    w.Run(1.0);                                                // settled on its wheels
    car.get()->GetComponent<RigidBody>()->SetKinematic(true);  // so distances stay exact
    GameObject* walker = w.world.scene().Find("walker");
    const Vec3 at = car.get()->transform().position();
    walker->transform().set_position(at + Vec3(0, 0, c.distance));
    // Exactly at the clear distance, as the check measures it.
    if (c.distance == 150)
      car.get()->GetComponent<DestroySceneObject>()->clearDistance =
          Distance(at, walker->transform().position());
    w.Run(2.0);  // past the next check
    EXPECT_EQ(car.get() != nullptr, c.stays) << c.distance << " " << c.in_view;
    EXPECT_EQ(w.spawner->cars, c.stays ? 1 : 0) << c.distance << " " << c.in_view;
  }
}

TEST(Traffic, SpawnerTopsCarsUpInTheRingOutOfViewWithUniqueNamesAndCountsThemOnce) {
  TrafficWorld w(3, true);
  auto lanes = std::make_shared<TrafficLanes>();
  for (int k = 0; k < 8; ++k) {
    const float x = -210 + 60.0f * k;
    lanes->AddLane({x, -400}, {x, 400}, kTownSpeed, -1, -1);
  }
  lanes->Finish();
  w.Load(lanes, {0, 0.9f, 0});
  GameObject* cam = w.world.scene().CreateObject("cam");
  cam->AddComponent<Camera>()->far_clip = 500;
  cam->transform().set_position({0, 2, 0});
  w.spawner->camera = cam;
  w.spawner->max_cars = 12;
  w.Run(4);
  EXPECT_EQ(w.spawner->cars, 12);
  std::set<std::string> names;
  for (const TrafficDriver* d : w.spawner->drivers()) names.insert(d->gameObject()->name());
  EXPECT_EQ(names.size(), 12u);
  EXPECT_EQ(w.spawner->drivers().size(), 12u);
  // Each spawned where the camera did not look, in the ring and with room around it: the
  // first cars have barely moved yet.
  for (const TrafficDriver* a : w.spawner->drivers()) {
    for (const TrafficDriver* b : w.spawner->drivers()) {
      if (a != b) {
        EXPECT_GT(glm::length(a->position2() - b->position2()), 5.0f);
      }
    }
  }
  // Every car destroyed at once, by whatever route: the count falls to zero, never below.
  for (const TrafficDriver* d : w.spawner->drivers()) w.world.scene().Destroy(d->gameObject());
  w.spawner->max_cars = 0;
  w.Run(0.1);
  EXPECT_EQ(w.spawner->cars, 0);
  EXPECT_TRUE(w.spawner->drivers().empty());
}

}  // namespace
}  // namespace zv::game::testing

// Traffic cars on real Bullet: holding the lane's speed, stopping behind a stopped car,
// crossing a junction without a touch, getting unstuck, and the despawn of far unseen cars
// with the spawner's count following the cars that exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "pedestrian_world.h"
#include "platform/nav/nav_agents.h"
#include "support/nav_street.h"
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

// The stopped car ahead is a traffic car on the lane (seen along the lanes), a traffic car
// of no lane at all, or the player's car (both seen only by the driver's sphere cast).
TEST(Traffic, StopsBehindAStoppedCarWithoutTouchingIt) {
  enum { kOnLane, kOffLane, kPlayersCar };
  for (int kind : {kOnLane, kOffLane, kPlayersCar}) {
    const bool on_lane = kind == kOnLane;
    TrafficWorld w;
    w.Load(StraightLane());
    GameObject* stopped = nullptr;
    if (on_lane) {
      stopped = w.Car(0, 400, /*parked=*/true);
    } else {
      stopped = w.world.scene().Instantiate(*TrafficCarTemplate(false), {1.75f, 0.6f, -600},
                                            Quat(1, 0, 0, 0));
      if (kind == kPlayersCar) stopped->set_layer(TrafficDriver::kPlayerCarLayer);
    }
    GameObject* car = w.Car(0, 20);
    // Until it has stood still for a second (a car held by something off the lanes counts
    // as stuck a few seconds later).
    for (int still = 0, i = 0; still < 50 && i < 50 * 60; ++i) {
      w.Run(0.02);
      still = std::abs(TrafficWorld::Speed(car)) < 0.05f ? still + 1 : 0;
    }
    const float gap = stopped->transform().position().z - car->transform().position().z - 4.4f;
    EXPECT_LT(std::abs(TrafficWorld::Speed(car)), 0.2f) << kind;
    EXPECT_GT(gap, 0.5f) << kind;
    EXPECT_LT(gap, 6.0f) << kind;
    EXPECT_EQ(car->GetComponent<CarTouch>()->touches, 0) << kind;
    EXPECT_EQ(stopped->GetComponent<CarTouch>()->touches, 0) << kind;
  }
}

// Two cars at a small crossing never touch over a thousand seeded runs, with and without
// lights.
TEST(Traffic, CrossingCarsNeverTouchOverSeededRuns) {
  int crossed = 0, runs = 0;
  for (uint64_t seed = 1; seed <= 500; ++seed) {
    for (bool lights : {false, true}) {
      const CrossingResult r = CrossingRun(seed, lights);
      ++runs;
      EXPECT_EQ(r.touches, 0) << "seed " << seed << " lights " << lights;
      crossed += r.both_through ? 1 : 0;
    }
  }
  EXPECT_GE(crossed, runs * 9 / 10);  // the cars did get through, not just wait
}

// A person standing in the lane stops the car short of them; one who steps out a few metres
// ahead of it is hit and knocked down (or killed, at that speed) by the pedestrian's own rules.
TEST(Traffic, StopsForAPersonInItsWayAndKnocksDownOneWhoStepsOutTooLate) {
  for (bool too_late : {false, true}) {
    TrafficWorld w;
    NavService::Of(w.world.engine)
        .SetMesh(NavMesh::Build(zv::testing::NavStreet(), zv::testing::NavStreetSettings(),
                                w.world.log));
    auto lanes = std::make_shared<TrafficLanes>();
    lanes->AddLane({-300, 28.25f}, {300, 28.25f}, kTownSpeed, -1, -1);
    lanes->Finish();
    w.Load(lanes, {0, 0.9f, 20});
    const Vec3 stand{30, 0, 28.25f};
    GameObject* person = w.world.scene().Instantiate(
        *PedestrianTemplate(), too_late ? Vec3{30, 0, 20} : stand, Quat(1, 0, 0, 0));
    auto* ai = person->GetComponent<AICharacterControl>();
    ai->talk_mode = true;  // stands where it is put
    ai->talk_timer = 100;
    ObjectRef pedestrian = person;
    GameObject* car = w.Car(0, 200);  // x -100, 130 m short of the person
    float nearest = 1e9f;
    for (int i = 0; i < 50 * 25; ++i) {
      w.Run(0.02);
      const float nose = car->transform().position().x + 2.2f;
      if (too_late && nose > 24 && nose < 26 && person->transform().position().z < 25)
        person->transform().set_position(stand);  // steps out 4 to 6 m ahead
      if (GameObject* p = pedestrian.get())
        nearest = std::min(nearest, p->transform().position().x - nose);
    }
    if (!too_late) {
      EXPECT_GT(nearest, 1.0f);
      EXPECT_LT(std::abs(TrafficWorld::Speed(car)), 0.2f);
      EXPECT_EQ(TrafficWorld::Driver(car)->hold, static_cast<int>(TrafficHold::kPerson));
      ASSERT_NE(pedestrian.get(), nullptr);
      EXPECT_FALSE(ai->fear);
    } else {
      GameObject* p = pedestrian.get();
      auto* still = p ? p->GetComponent<AICharacterControl>() : nullptr;
      EXPECT_TRUE(!still || !still->enabled() || still->fear) << "knocked down or killed";
    }
  }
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
      EXPECT_FALSE(TrafficWorld::Out(car));
      EXPECT_EQ(w.spawner->cars, 0);
      continue;
    }
    ASSERT_TRUE(TrafficWorld::Out(car));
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

// The player's car runs into a traffic car waiting on its brakes: the traffic car is shoved
// forward, stays on its wheels and comes to rest, moved only by physics.
TEST(Traffic, APlayersCarHittingTrafficPushesItAndItStops) {
  TrafficWorld w;
  w.Load(StraightLane());
  GameObject* car = w.Car(0, 500, /*parked=*/true);
  w.Run(1);
  const Vec3 before = car->transform().position();
  GameObject* ram = w.world.scene().CreateObject("main_game_car");
  ram->set_tag("Vehicle");
  ram->set_layer(TrafficDriver::kPlayerCarLayer);
  ram->transform().set_position(before - Vec3(0, -0.2f, 6));
  ram->AddComponent<BoxCollider>()->size = {1.8f, 1.0f, 4.4f};
  auto* body = ram->AddComponent<RigidBody>();
  body->mass = 1300;
  body->useGravity = false;
  w.Run(0.02);
  body->set_velocity({0, 0, 9});  // about 32 km/h
  float step_max = 0;
  Vec3 last = before;
  for (int i = 0; i < 50 * 6; ++i) {
    w.Run(0.02);
    const Vec3 at = car->transform().position();
    step_max = std::max(step_max, glm::length(at - last));
    last = at;
    if (i == 10) body->set_velocity({0, 0, 0});  // the player brakes
  }
  const Vec3 after = car->transform().position();
  EXPECT_GT(after.z - before.z, 0.3f);                  // pushed
  EXPECT_LT(std::abs(TrafficWorld::Speed(car)), 0.2f);  // and stopped
  EXPECT_GT(car->transform().up().y, 0.95f);            // on its wheels
  EXPECT_LT(step_max, 9 * 0.02f + 0.05f);               // never faster than the hit: no jumps
  EXPECT_GT(TrafficWorld::Driver(car)->bumps, 0);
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
    EXPECT_EQ(TrafficWorld::Out(car), c.stays) << c.distance << " " << c.in_view;
    EXPECT_EQ(w.spawner->cars, c.stays ? 1 : 0) << c.distance << " " << c.in_view;
  }
}

// A player on the move: the spawner takes lane points ahead of the motion (to the sides, out
// of the camera's cone), and tops up half of what is missing at a round.
TEST(Traffic, SpawnerTopsUpAheadOfAMovingPlayerHalfWhatIsMissingARound) {
  TrafficWorld w(5, true);
  auto lanes = std::make_shared<TrafficLanes>();
  for (int k = 0; k < 8; ++k) {
    const float z = -210 + 60.0f * k;
    lanes->AddLane({-600, z}, {600, z}, kTownSpeed, -1, -1);
  }
  lanes->Finish();
  w.Load(lanes, {0, 5, 0});
  GameObject* walker = w.world.scene().Find("walker");
  walker->AddComponent<SphereCollider>()->radius = 0.3f;
  auto* body = walker->AddComponent<RigidBody>();
  body->useGravity = false;
  body->allowSleep = false;
  GameObject* cam = w.world.scene().CreateObject("cam");
  cam->AddComponent<Camera>()->far_clip = 500;
  cam->transform().set_position({0, 5, 0});
  cam->transform().set_euler_angles({0, 90, 0});  // along +x, the way the player goes
  w.spawner->camera = cam;
  w.spawner->max_cars = 12;
  w.spawner->car_ring_max = 200;
  w.Run(0.02);
  body->set_velocity({20, 0, 0});
  w.Run(0.5);  // the first round
  EXPECT_EQ(w.spawner->cars, 6);
  for (const TrafficDriver* d : w.spawner->drivers()) {
    const Vec2 at = d->position2();
    EXPECT_GT(at.x, walker->transform().position().x) << "ahead of the player";
    EXPECT_LT(at.x / glm::length(at), 0.7f) << "out of the camera's cone";
  }
  w.Run(0.5);
  EXPECT_EQ(w.spawner->cars, 9);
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

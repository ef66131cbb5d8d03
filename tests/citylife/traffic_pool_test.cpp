// The spawner's pool: a car or a pedestrian taken out of the city is kept hidden and comes
// back at the next spawn of its template as a new one would start (a car at rest on its new
// lane, driving at the lane's speed; a pedestrian walking, standing whole, holding nothing),
// and round after round of taking out and bringing back keeps the number of objects and the
// allocations of a round flat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../../bench/support/counting_new.h"
#include "pedestrian_world.h"
#include "traffic_world.h"

namespace zv::game::testing {
namespace {

bool Out(const ObjectRef& r) { return r.get() && r.get()->activeInHierarchy(); }

TEST(TrafficPool, AKeptCarComesBackAtRestOnItsNewLanePlaceAndDrivesLikeANewOne) {
  TrafficWorld w;
  w.Load(StraightLane());
  ObjectRef car = w.Car(0, 20);
  ASSERT_TRUE(car);
  const std::string name = car.get()->name();
  w.Run(10);
  ASSERT_GT(TrafficWorld::Speed(car.get()), kTownSpeed * 0.8f) << "driving when it goes";
  TrafficSpawner::Remove(*car.get());
  EXPECT_FALSE(Out(car));
  EXPECT_EQ(w.spawner->cars, 0);
  EXPECT_TRUE(w.spawner->drivers().empty());
  EXPECT_EQ(w.spawner->pooled(), 1u);
  w.Run(1);

  GameObject* again = w.Car(0, 300);
  ASSERT_EQ(again, car.get()) << "the kept car, not a new copy";
  EXPECT_EQ(again->name(), name) << "its name, so the console still reaches it";
  EXPECT_EQ(w.spawner->cars, 1);
  EXPECT_EQ(w.spawner->drivers().size(), 1u);
  EXPECT_EQ(w.spawner->pooled(), 0u);
  w.Run(0.02);
  EXPECT_LT(std::abs(TrafficWorld::Speed(again)), 0.5f) << "back at rest";
  EXPECT_NEAR(again->transform().position().z, -700, 1.0f);
  EXPECT_NEAR(again->transform().position().x, 1.75f, 0.1f);
  w.Run(15);
  float lo = 1e9f, hi = 0, off_lane = 0;
  for (int i = 0; i < 250; ++i) {
    w.Run(0.02);
    lo = std::min(lo, TrafficWorld::Speed(again));
    hi = std::max(hi, TrafficWorld::Speed(again));
    off_lane = std::max(off_lane, std::abs(again->transform().position().x - 1.75f));
  }
  EXPECT_GT(lo, kTownSpeed * 0.9f);
  EXPECT_LT(hi, kTownSpeed * 1.1f);
  EXPECT_LT(off_lane, 0.5f);
  EXPECT_GT(again->transform().up().y, 0.95f) << "on its wheels";
  EXPECT_EQ(TrafficWorld::Driver(again)->bumps, 0);

  // Round after round: the same car, the same number of objects, the same allocations.
  const size_t objects = w.world.scene().object_count();
  std::vector<long> allocations;
  for (int round = 0; round < 12; ++round) {
    const long before = bench::Allocations();
    TrafficSpawner::Remove(*again);
    w.Run(0.1);
    ASSERT_EQ(w.Car(0, 40.0f + 50.0f * static_cast<float>(round)), again);
    w.Run(0.5);
    allocations.push_back(bench::Allocations() - before);
    EXPECT_EQ(w.world.scene().object_count(), objects) << "round " << round;
  }
  EXPECT_EQ(w.spawner->cars, 1);
  EXPECT_GT(TrafficWorld::Speed(again), 0.5f) << "driving off again";
  for (size_t i = 2; i < allocations.size(); ++i)
    EXPECT_EQ(allocations[i], allocations[1]) << "round " << i;
  EXPECT_EQ(allocations.back(), 0) << "bringing a kept car back builds nothing";
  // And its despawn watches it again: far from the player, it goes.
  again->GetComponent<DestroySceneObject>()->clearDistance = 150;
  GameObject* walker = w.world.scene().Find("walker");
  walker->transform().set_position(again->transform().position() + Vec3(0, 0, 400));
  w.Run(2);
  EXPECT_FALSE(Out(car));
  EXPECT_EQ(w.spawner->cars, 0);
}

struct PooledPedestrians : PedestrianWorld {
  PooledPedestrians() {
    Scene& s = world.scene();
    GameObject* walker = s.CreateObject("walker");
    walker->transform().set_position({30, 0, 12});
    GameObject* o = s.CreateObject("traffic_spawner");
    spawner = o->AddComponent<TrafficSpawner>();
    spawner->walker = walker;
    spawner->pedestrian_templates = {PedestrianTemplate()};
    spawner->max_pedestrians = 0;  // spawned here by hand
    spawner->ring_min = 4;
    spawner->ring_max = 25;
    world.Step();
  }
  GameObject* SpawnOne() {
    GameObject* o = nullptr;
    for (int i = 0; i < 20 && !o; ++i) o = spawner->SpawnPedestrian();
    pedestrian = o;
    return o;
  }
  TrafficSpawner* spawner = nullptr;
};

// Killed holding its phone, the body kept after its ten seconds: brought back, it stands whole
// and walks, not ragdolled, not frightened, in the crowd again, holding nothing; and falls
// limp again when hit again.
TEST(TrafficPool, AKeptPedestrianComesBackWalkingWholeAndEmptyHanded) {
  PooledPedestrians w;
  GameObject* first = w.SpawnOne();
  ASSERT_TRUE(first);
  w.world.Step();  // it starts
  AICharacterControl* ai = first->GetComponent<AICharacterControl>();
  const float walk_speed = ai->agent->speed();
  Random& r = w.world.engine.random();
  r.QueueInt(10);  // the action happens
  r.QueueInt(1);   // the phone
  r.QueueInt(15);  // for 15 s
  w.world.Run(6.6);
  ASSERT_TRUE(ai->this_my_phone) << "the phone in the hand";
  GameObject* car = w.Hit(15);
  for (int i = 0; i < 30 && w.ai(); ++i) w.world.Step();
  ASSERT_EQ(w.ai(), nullptr) << "killed";
  w.world.scene().Destroy(car);
  w.world.Run(10.2);
  EXPECT_FALSE(Out(w.pedestrian)) << "the body goes after 10 s";
  EXPECT_TRUE(w.pedestrian) << "kept";
  EXPECT_EQ(w.spawner->pedestrians, 0);
  EXPECT_EQ(w.spawner->pooled(), 1u);

  ASSERT_EQ(w.SpawnOne(), first) << "the kept one, not a new copy";
  EXPECT_EQ(w.spawner->pedestrians, 1);
  w.world.Step();
  ASSERT_EQ(w.ai(), ai) << "its behaviour runs again";
  EXPECT_FALSE(ai->fear);
  EXPECT_FALSE(ai->weakness);
  EXPECT_FALSE(ai->human_action);
  EXPECT_FALSE(ai->this_my_phone);
  for (GameObject* o : first->FindChild("my_right_hand")->children())
    EXPECT_FALSE(o->activeSelf()) << o->name() << " is put away";
  EXPECT_TRUE(ai->agent->enabled());
  EXPECT_TRUE(ai->agent->isOnNavMesh());
  EXPECT_FALSE(ai->agent->isStopped());
  EXPECT_FLOAT_EQ(ai->agent->speed(), walk_speed);
  EXPECT_TRUE(ai->character->enabled());
  EXPECT_TRUE(w.animator()->enabled());
  EXPECT_EQ(w.animator()->states().playing(), nullptr) << "no fall or phone clip playing";
  EXPECT_FALSE(first->GetComponent<CapsuleCollider>()->is_trigger);
  GameObject* hips = first->FindChild("ragdoll_hips");
  for (const RigidBody* b : hips->GetComponentsInChildren<RigidBody>())
    EXPECT_TRUE(b->isKinematic) << b->gameObject()->name();
  for (const Collider* c : hips->GetComponentsInChildren<Collider>())
    EXPECT_FALSE(c->enabled()) << c->gameObject()->name();
  const Vec3 start = first->transform().position();
  const float head = first->FindChild("head")->transform().position().y - start.y;
  EXPECT_GT(head, 1.4f) << "standing, the head up";
  w.world.Run(20);
  EXPECT_GT(glm::length(first->transform().position() - start), 3) << "and walks";
  EXPECT_GT(ai->character->speed(), 0.0f);
  // Hit hard again, it falls limp again.
  car = w.Hit(15);
  for (int i = 0; i < 30 && w.ai(); ++i) w.world.Step();
  ASSERT_EQ(w.ai(), nullptr) << "killed again";
  w.world.Step();
  for (const RigidBody* b : hips->GetComponentsInChildren<RigidBody>())
    EXPECT_FALSE(b->isKinematic) << b->gameObject()->name();
  EXPECT_TRUE(Out(w.pedestrian)) << "the body lies its ten seconds";
}

// Round after round of taking every pedestrian out and topping up again: no new copies, the
// same number of objects, and (once each has been brought back) no allocations.
TEST(TrafficPool, CyclingPedestriansKeepsObjectsAndAllocationsFlat) {
  PooledPedestrians w;
  constexpr int kPeople = 6;
  std::vector<ObjectRef> people;
  for (int i = 0; i < kPeople; ++i) people.emplace_back(w.SpawnOne());
  w.world.Run(1);
  const size_t objects = w.world.scene().object_count();
  std::vector<long> allocations;
  for (int round = 0; round < 8; ++round) {
    const long before = bench::Allocations();
    for (const ObjectRef& p : people)
      if (p) TrafficSpawner::Remove(*p.get());
    w.world.Run(0.5);
    EXPECT_EQ(w.spawner->pedestrians, 0);
    for (int i = 0; i < kPeople; ++i) ASSERT_TRUE(w.SpawnOne());
    w.world.Run(1);
    allocations.push_back(bench::Allocations() - before);
    EXPECT_EQ(w.spawner->pedestrians, kPeople);
    EXPECT_EQ(w.world.scene().object_count(), objects) << "round " << round;
    for (const ObjectRef& p : people) EXPECT_TRUE(Out(p)) << "round " << round;
  }
  for (size_t i = 2; i < allocations.size(); ++i) EXPECT_EQ(allocations[i], 0) << "round " << i;
}

}  // namespace
}  // namespace zv::game::testing

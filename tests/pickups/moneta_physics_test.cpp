// Walking and driving into a pickup through the real physics service.
#include <gtest/gtest.h>

#include "pickups/moneta.h"
#include "pickups/pickup_prefabs.h"
#include "pickups/pickup_world.h"

namespace zv::game {
namespace {

// The pickup stands at z = 0 and the mover starts 20 m away, so nothing is collected until
// MoveThrough runs.
struct PhysicsPickup : testing::PickupWorld {
  explicit PhysicsPickup(const char* tag, bool collider_on_child = false) {
    AddPhysics();
    Load([this, tag, collider_on_child](Scene& s) {
      pickup = s.Instantiate(*MakeMonetaPrefab(MakeMoneyRingPrefab()), {0, 1, 0}, Quat(1, 0, 0, 0));
      mover = Mover(s, "mover", tag, {0, 1, 20}, collider_on_child);
    });
    // Queued before the first frame, in which the pickup draws its roll.
    random().QueueInt(50);  // money
    Run(0.2);
  }
  void MoveThrough() {
    // Steps of 0.5 m are shorter than the mover's 1 m sphere, so its successive positions overlap
    // and cannot jump over the pickup.
    for (float z = 20; z >= -5; z -= 0.5f) {
      mover->transform().set_position({0, 1, z});
      Step();
    }
  }
  // Reads as false once the pickup is destroyed, so it can still be tested after collection.
  ObjectRef pickup;
  GameObject* mover = nullptr;
};

TEST(MonetaPhysicsTest, WalkingPlayerCollects) {
  PhysicsPickup w("Player");
  ASSERT_TRUE(w.pickup);
  w.MoveThrough();
  EXPECT_FALSE(w.pickup);
  EXPECT_GE(Garage_controller::moneys, 30);
  // The balance must be saved as part of collecting, with no separate call.
  EXPECT_EQ(w.store->GetInt("moneys_save"), Garage_controller::moneys);
}

TEST(MonetaPhysicsTest, CarCollectsThroughACollideronItsBody) {
  PhysicsPickup w("Vehicle", true);
  w.MoveThrough();
  EXPECT_FALSE(w.pickup);
  EXPECT_GE(Garage_controller::moneys, 30);
}

TEST(MonetaPhysicsTest, APedestrianPassesThrough) {
  PhysicsPickup w("Human");
  w.MoveThrough();
  EXPECT_TRUE(w.pickup);
  EXPECT_EQ(Garage_controller::moneys, 0);
}

}  // namespace
}  // namespace zv::game

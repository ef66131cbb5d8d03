// A spawn point's pickup comes back as the same object: hidden while it is gone, rolled
// again when it returns, and once the first round has built the pickup and its sound object,
// later rounds of collecting and respawning allocate nothing.
#include <gtest/gtest.h>

#include "../../bench/support/counting_new.h"
#include "flow/wallet.h"
#include "garage/garage_controller.h"
#include "pickups/moneta.h"
#include "pickups/money_ring_destroy.h"
#include "pickups/money_spawn_point.h"
#include "pickups/pickup_prefabs.h"
#include "pickups/pickup_world.h"

namespace zv::game {
namespace {

using testing::PickupWorld;

struct KeptPickup : PickupWorld {
  KeptPickup() {
    Load([this](Scene& s) {
      GameObject* o = s.CreateObject("money_spawn_point");
      o->transform().set_position({10, 1, 10});
      point = o->AddComponent<MoneySpawnPoint>();
      point->money_pref = MakeMonetaPrefab(MakeMoneyRingPrefab());
      player = s.CreateObject("player");
      player->set_tag("Player");
    });
  }
  moneta* Pickup() {
    GameObject* o = point->this_money.get();
    return o ? o->GetComponent<moneta>() : nullptr;
  }
  // Runs until the point holds a pickup again (one that rolled nothing goes and comes back
  // once more); false after 10 minutes without.
  bool WaitForThePickup() {
    for (int s = 0; s < 600 && !point->this_money; ++s) Run(1);
    return Pickup() != nullptr;
  }
  void CollectAndWaitForTheNext() {
    ASSERT_NE(Pickup(), nullptr);
    Pickup()->TriggerEnter(*player);
    Step();
    ASSERT_FALSE(point->this_money);
    ASSERT_TRUE(WaitForThePickup());
  }
  MoneySpawnPoint* point = nullptr;
  GameObject* player = nullptr;
};

TEST(MonetaRespawnTest, TheSameObjectComesBackRolledAgainAndShown) {
  KeptPickup w;
  w.random().QueueInt(6);   // the point's first look
  w.random().QueueInt(50);  // the first roll: money
  w.Step();
  w.Step();
  ASSERT_NE(w.Pickup(), nullptr);
  GameObject* first = w.point->this_money.get();
  const int before = Garage_controller::moneys;
  w.Pickup()->TriggerEnter(*w.player);
  EXPECT_GT(Garage_controller::moneys, before);
  // Gone: not the point's, hidden, and pays nothing if touched again.
  EXPECT_FALSE(w.point->this_money);
  EXPECT_FALSE(first->activeSelf());
  const int paid = Garage_controller::moneys;
  first->GetComponent<moneta>()->TriggerEnter(*w.player);
  EXPECT_EQ(Garage_controller::moneys, paid);

  ASSERT_TRUE(w.WaitForThePickup());
  ASSERT_EQ(w.point->this_money.get(), first);
  moneta* again = w.Pickup();
  EXPECT_TRUE(first->activeSelf());
  EXPECT_GT(again->random_chance, 20.0f);
  EXPECT_NE(again->money_change, again->crystal_change);
  w.Run(1);  // its camera check shows what it rolled
  EXPECT_EQ(first->FindChild("moneymodel")->activeSelf(), again->money_change);
  EXPECT_EQ(first->FindChild("goldpartmodel")->activeSelf(), again->crystal_change);
  EXPECT_EQ(w.Count("moneta"), 1);
}

TEST(MonetaRespawnTest, ARolledAwayPickupIsKeptHiddenAndComesBack) {
  KeptPickup w;
  w.random().QueueInt(6);
  w.random().QueueInt(20);  // the first roll: nothing
  w.Step();
  w.Step();
  EXPECT_FALSE(w.point->this_money);
  EXPECT_EQ(w.scene().FindWithTag("Pickup"), nullptr);
  ASSERT_TRUE(w.WaitForThePickup());
  EXPECT_GT(w.Pickup()->random_chance, 20.0f);
  EXPECT_EQ(w.scene().FindWithTag("Pickup"), w.point->this_money.get());
  EXPECT_EQ(w.Count("moneta"), 1);
}

TEST(MonetaRespawnTest, LaterRoundsOfCollectingAndRespawningAllocateNothing) {
  KeptPickup w;
  w.random().QueueInt(6);
  w.random().QueueInt(50);
  w.Step();
  w.Step();
  // The first round builds the sound object and grows what the routines need.
  ASSERT_NO_FATAL_FAILURE(w.CollectAndWaitForTheNext());
  ASSERT_NE(w.Pickup(), nullptr);
  const long before = bench::Allocations();
  for (int round = 0; round < 3; ++round) ASSERT_NO_FATAL_FAILURE(w.CollectAndWaitForTheNext());
  EXPECT_EQ(bench::Allocations() - before, 0);
  ASSERT_NE(w.Pickup(), nullptr);
  EXPECT_EQ(w.Count("money_ring_destroy"), PickupSounds::kMadeAhead);
  EXPECT_EQ(w.Count("moneta"), 1);
}

}  // namespace
}  // namespace zv::game

/*
 * Drives a single pickup through its life in a small scene: the roll that decides its kind, the
 * payout on touch, hiding by camera distance, and the sound object shown on collection. Each test
 * builds an OnePickup, which forces the first-frame roll, and touches are made by calling
 * TriggerEnter directly. Payouts are read back from Garage_controller's static balances and from
 * the store. A payout lands inside the TriggerEnter call, while the collected object goes with a
 * later Step, so tests step before expecting alive() to be false.
 */
#include "pickups/moneta.h"

#include <gtest/gtest.h>

#include <limits>

#include "pickups/money_ring_destroy.h"
#include "pickups/pickup_prefabs.h"
#include "pickups/pickup_world.h"
#include "platform/audio/audio_source.h"

namespace zv::game {
namespace {

using testing::PickupWorld;

struct OnePickup : PickupWorld {
  // One pickup at `at` whose first-frame roll is `roll`; its first frame has run.
  explicit OnePickup(int roll, Vec3 at = {0, 1, 0}) {
    Load([this, at](Scene& s) {
      GameObject* o = s.Instantiate(*MakeMonetaPrefab(MakeMoneyRingPrefab()), at, Quat(1, 0, 0, 0));
      pickup = o->GetComponent<moneta>();
      object = o;
      player = s.CreateObject("player");
      player->set_tag("Player");
      car = s.CreateObject("car");
      car->set_tag("Vehicle");
      human = s.CreateObject("walker");
      human->set_tag("Human");
    });
    // Queued after the scene is loaded but before its first frame, so the pickup's roll takes this
    // value. Whatever a test queues later serves the next draw, such as the money amount.
    random().QueueInt(roll);
    Step();
  }
  bool alive() { return object.get() != nullptr; }
  // A missing child reads as not shown. The object itself is dereferenced unchecked, so call this
  // only while alive() is true.
  bool Shown(const char* child) {
    GameObject* c = object->FindChild(child);
    return c && c->activeSelf();
  }
  // Usable only while alive() is true: this raw pointer is not cleared when the object is
  // destroyed, whereas the reference below then reads as null.
  moneta* pickup = nullptr;
  ObjectRef object;
  GameObject* player = nullptr;
  GameObject* car = nullptr;
  GameObject* human = nullptr;
};

// What one roll must lead to; money and gold are compared only when survives is true.
struct RollCase {
  int roll;
  bool survives;
  bool money;
  bool gold;
};

class RollTest : public ::testing::TestWithParam<RollCase> {};

TEST_P(RollTest, RollDecidesWhatThePickupIs) {
  const RollCase c = GetParam();
  OnePickup w(c.roll);
  EXPECT_EQ(w.alive(), c.survives);
  if (!c.survives) return;  // destroyed: the component is gone with its object
  EXPECT_EQ(w.pickup->random_chance, static_cast<float>(c.roll));
  EXPECT_EQ(w.pickup->money_change, c.money);
  EXPECT_EQ(w.pickup->crystal_change, c.gold);
}

// The rows sit on both sides of each cut: 20 leaves nothing and 21 gives money, 97 still gives
// money and 98 gives a gold part.
INSTANTIATE_TEST_SUITE_P(Rolls, RollTest,
                         ::testing::Values(RollCase{1, false, false, false},
                                           RollCase{20, false, false, false},
                                           RollCase{21, true, true, false},
                                           RollCase{97, true, true, false},
                                           RollCase{98, true, false, true}));

TEST(MonetaTest, PlayerCollectsMoneyStoresBalanceAndLeavesTheSound) {
  OnePickup w(50, {3, 1, 4});
  Garage_controller::moneys = 100;
  // Taken by the amount draw, so 100 becomes 174 in memory and in the store alike.
  w.random().QueueInt(74);
  w.pickup->TriggerEnter(*w.player);
  EXPECT_EQ(Garage_controller::moneys, 174);
  EXPECT_EQ(w.store->GetInt("moneys_save"), 174);
  EXPECT_FALSE(w.store->HasKey("goldparts_save"));
  w.Step();
  EXPECT_FALSE(w.alive());
  GameObject* ring = w.scene().Find("money_ring_destroy");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->transform().position(), Vec3(3, 1, 4));
}

TEST(MonetaTest, CarCollectsAGoldPartForExactlyOne) {
  OnePickup w(98);
  Garage_controller::gold_parts = 4;
  // A nonzero balance makes a stray money payout visible; the absent moneys_save key below shows
  // that money was not even rewritten.
  Garage_controller::moneys = 10;
  w.pickup->TriggerEnter(*w.car);
  EXPECT_EQ(Garage_controller::gold_parts, 5);
  EXPECT_EQ(w.store->GetInt("goldparts_save"), 5);
  EXPECT_EQ(Garage_controller::moneys, 10);
  EXPECT_FALSE(w.store->HasKey("moneys_save"));
  w.Step();
  EXPECT_FALSE(w.alive());
}

// No amount is queued, so the generator picks it. The bounds fit the balance itself only because
// it starts at zero.
TEST(MonetaTest, MoneyAmountIsDrawnFrom30To74) {
  OnePickup w(60);
  w.pickup->TriggerEnter(*w.player);
  EXPECT_GE(Garage_controller::moneys, 30);
  EXPECT_LE(Garage_controller::moneys, 74);
}

TEST(MonetaTest, AnyOtherColliderPassesThrough) {
  OnePickup w(50);
  w.pickup->TriggerEnter(*w.human);
  w.Step();
  EXPECT_TRUE(w.alive());
  EXPECT_EQ(Garage_controller::moneys, 0);
  // Counts shown objects only, because hidden sound objects are in the scene before anything is
  // collected.
  EXPECT_EQ(w.CountShown("money_ring_destroy"), 0);
}

// No Step runs between the two touches, so the object still exists for the second one. Paying
// twice would also take the queued 70 and give 110 instead of 40.
TEST(MonetaTest, PlayerAndCarInOneStepCollectOnce) {
  OnePickup w(50);
  w.random().QueueInt(40);
  w.random().QueueInt(70);
  w.pickup->TriggerEnter(*w.player);
  w.pickup->TriggerEnter(*w.car);
  EXPECT_EQ(Garage_controller::moneys, 40);
  EXPECT_EQ(w.CountShown("money_ring_destroy"), 1);
}

TEST(MonetaTest, WalletSaturatesInsteadOfWrapping) {
  OnePickup w(50);
  // Ten below the limit with a payout of 50: a plain 32-bit sum would pass the maximum by 40.
  Garage_controller::moneys = std::numeric_limits<int32_t>::max() - 10;
  w.random().QueueInt(50);
  w.pickup->TriggerEnter(*w.player);
  EXPECT_EQ(Garage_controller::moneys, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(w.store->GetInt("moneys_save"), std::numeric_limits<int32_t>::max());
}

TEST(MonetaTest, NearPickupStaysHiddenForItsFirstCheckThenShows) {
  OnePickup w(50, {0, 1, 50});  // 55 m from the camera
  auto* anim = w.object->GetComponent<Animator>();
  EXPECT_FALSE(w.Shown("moneymodel"));
  EXPECT_FALSE(anim->enabled());
  // The two runs bracket the first camera check: still hidden at 0.5 s, shown by 0.7 s.
  w.Run(0.5);
  EXPECT_FALSE(w.Shown("moneymodel"));
  w.Run(0.2);
  EXPECT_TRUE(w.Shown("moneymodel"));
  EXPECT_TRUE(w.Shown("moneyLight"));
  EXPECT_FALSE(w.Shown("goldpartmodel"));
  EXPECT_FALSE(w.Shown("goldpartLight"));
  EXPECT_TRUE(anim->enabled());
}

TEST(MonetaTest, GoldPartShowsItsOwnVisualAndGlow) {
  OnePickup w(98);
  w.Run(0.7);
  EXPECT_TRUE(w.Shown("goldpartmodel"));
  EXPECT_TRUE(w.Shown("goldpartLight"));
  EXPECT_FALSE(w.Shown("moneymodel"));
}

TEST(MonetaTest, FarPickupHidesAndStopsAnimatingButStillCollects) {
  OnePickup w(50);
  auto* anim = w.object->GetComponent<Animator>();
  w.Run(0.7);
  ASSERT_TRUE(w.Shown("moneymodel"));
  // Puts the camera about 150 m from the pickup; the next 0.6 s must include a check that notices.
  w.scene().Find("Main Camera")->transform().set_position({0, 2, 150});
  w.Run(0.6);
  EXPECT_FALSE(w.Shown("moneymodel"));
  EXPECT_FALSE(w.Shown("moneyLight"));
  EXPECT_FALSE(anim->enabled());
  // Exact comparison of doubles works here because a disabled animator leaves its clock untouched.
  const double clock = anim->clock();
  w.Run(2.0);
  EXPECT_EQ(anim->clock(), clock);
  w.pickup->TriggerEnter(*w.player);
  EXPECT_GT(Garage_controller::moneys, 0);
}

// The sound objects are the scene's kept ones: made ahead, hidden, shown for a pickup and
// hidden again, never destroyed or made again however many pickups are collected.
TEST(MonetaTest, SoundObjectPlaysItsClipAndHidesItselfAfterOneSecond) {
  OnePickup w(50);
  w.Step();
  const int made = w.Count("money_ring_destroy");
  EXPECT_EQ(made, PickupSounds::kMadeAhead);
  EXPECT_EQ(w.CountShown("money_ring_destroy"), 0);
  w.pickup->TriggerEnter(*w.player);
  w.Step();  // the pickup goes
  w.Step();
  GameObject* ring = nullptr;
  // The kept sound objects share one name, so a plain Find could return a hidden one; the active
  // one belongs to this pickup.
  for (GameObject* o : w.scene().FindAll("money_ring_destroy"))
    if (o->activeInHierarchy()) ring = o;
  ASSERT_NE(ring, nullptr);
  auto* source = ring->GetComponent<AudioSource>();
  EXPECT_EQ(source->clip, "coin");
  EXPECT_EQ(source->play_count(), 1);
  // Still shown after 0.9 s and hidden by 1.1 s, which brackets the one-second life. The unchanged
  // count then shows it was hidden, not destroyed.
  w.Run(0.9);
  EXPECT_TRUE(ring->activeInHierarchy());
  w.Run(0.2);
  EXPECT_FALSE(ring->activeInHierarchy());
  EXPECT_EQ(w.Count("money_ring_destroy"), made);
}

}  // namespace
}  // namespace zv::game

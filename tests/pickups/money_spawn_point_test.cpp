#include "pickups/money_spawn_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pickups/moneta.h"
#include "pickups/pickup_prefabs.h"
#include "pickups/pickup_world.h"

namespace zv::game {
namespace {

using testing::PickupWorld;

struct OnePoint : PickupWorld {
  OnePoint() {
    Load([this](Scene& s) {
      GameObject* o = s.CreateObject("money_spawn_point");
      o->transform().set_position({10, 1, 10});
      point = o->AddComponent<MoneySpawnPoint>();
      point->money_pref = MakeMonetaPrefab(MakeMoneyRingPrefab());
      player = s.CreateObject("player");
      player->set_tag("Player");
    });
  }
  MoneySpawnPoint* point = nullptr;
  GameObject* player = nullptr;
};

TEST(MoneySpawnPointTest, SpawnsAPickupAtItsPlaceOnItsFirstFrame) {
  OnePoint w;
  w.Step();
  ASSERT_TRUE(w.point->this_money);
  EXPECT_EQ(w.point->this_money->transform().position(), Vec3(10, 1, 10));
  EXPECT_FALSE(w.point->new_spawn);
}

struct WindowCase {
  int first_wait;  // the routine's first draw of 6..10 s
  int head_start;  // the pending timer's start, 0..9 s
};

class RespawnWindowTest : public ::testing::TestWithParam<WindowCase> {};

// A pickup that rolled 20 removes itself; the point notices at its next look and brings a
// new one 120 s (less the head start) later: between 111 and 130 s after the loss.
TEST_P(RespawnWindowTest, RolledAwayPickupIsReplacedAfterTheWindow) {
  const WindowCase c = GetParam();
  OnePoint w;
  w.random().QueueInt(c.first_wait);
  w.random().QueueInt(20);  // the first pickup's roll: nothing
  w.random().QueueInt(c.head_start);
  w.Step();
  w.Step();
  EXPECT_FALSE(w.point->this_money);
  const double expected = c.first_wait + 120.0 - c.head_start;
  w.Run(c.first_wait - 0.1);
  EXPECT_FALSE(w.point->new_spawn);
  w.Run(0.2);
  EXPECT_TRUE(w.point->new_spawn);
  EXPECT_EQ(w.point->new_spawn_timer, static_cast<float>(c.head_start));
  w.Run(expected - w.now() - 0.05);
  EXPECT_FALSE(w.point->this_money);
  w.Run(0.1);
  ASSERT_TRUE(w.point->this_money);
  EXPECT_FALSE(w.point->new_spawn);
  EXPECT_NEAR(w.point->new_spawn_timer, 120.0f, 0.05f);
  EXPECT_NE(w.point->this_money->GetComponent<moneta>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Window, RespawnWindowTest,
                         ::testing::Values(WindowCase{6, 9}, WindowCase{10, 0}, WindowCase{8, 5}));

TEST(MoneySpawnPointTest, CollectedPickupIsReplacedAndTheNewOneRollsAgain) {
  OnePoint w;
  w.random().QueueInt(10);  // first look after 10 s
  w.random().QueueInt(50);  // first pickup: money
  w.Step();
  w.Step();
  ASSERT_TRUE(w.point->this_money);
  auto* first = w.point->this_money->GetComponent<moneta>();
  EXPECT_TRUE(first->money_change);
  first->TriggerEnter(*w.player);
  w.Step();
  EXPECT_FALSE(w.point->this_money);
  w.Run(140);
  ASSERT_TRUE(w.point->this_money);
  EXPECT_TRUE(w.point->this_money->GetComponent<moneta>()->started());
  EXPECT_GE(w.point->this_money->GetComponent<moneta>()->random_chance, 1.0f);
}

TEST(MoneySpawnPointTest, NeverHoldsTwoPickupsHoweverLongItWaits) {
  OnePoint w;
  w.random().QueueInt(6);
  w.random().QueueInt(50);
  w.Step();
  w.Step();
  const ObjectRef first = w.point->this_money;
  w.Run(600);
  EXPECT_EQ(w.Count("moneta"), 1);
  EXPECT_TRUE(w.point->this_money == first);
  EXPECT_FALSE(w.point->new_spawn);
}

// Points that started together and drew the same seconds come due in one frame: at most 16
// pickups come back in a frame, the rest in the frames right after.
TEST(MoneySpawnPointTest, AWaveOfRespawnsIsSpreadOverTheNextFrames) {
  constexpr int kPoints = 40;
  PickupWorld w;
  std::vector<MoneySpawnPoint*> points;
  w.Load([&](Scene& s) {
    auto prefab = MakeMonetaPrefab(MakeMoneyRingPrefab());
    for (int i = 0; i < kPoints; ++i) {
      GameObject* o = s.CreateObject("point_" + std::to_string(i));
      o->transform().set_position({i * 5.0f, 1, 50});
      points.push_back(o->AddComponent<MoneySpawnPoint>());
      points.back()->money_pref = prefab;
    }
  });
  for (int i = 0; i < kPoints; ++i) w.random().QueueInt(6);   // every first look at 6 s
  for (int i = 0; i < kPoints; ++i) w.random().QueueInt(20);  // every pickup rolls away
  for (int i = 0; i < kPoints; ++i) {
    w.random().QueueInt(0);  // no head start: all due at 126 s
    w.random().QueueInt(6);
  }
  w.Run(126.0 - 0.01);
  for (MoneySpawnPoint* p : points) ASSERT_TRUE(p->new_spawn);
  std::vector<int> per_frame;  // pickups back in each frame, from the first that brings any
  int back = 0;
  for (int frame = 0; frame < 8 && back < kPoints; ++frame) {
    w.Step();
    int now_back = 0;
    for (MoneySpawnPoint* p : points) now_back += p->new_spawn ? 0 : 1;
    if (now_back > 0) per_frame.push_back(now_back - back);
    back = now_back;
  }
  EXPECT_EQ(per_frame, (std::vector<int>{16, 16, 8}));
}

}  // namespace
}  // namespace zv::game

#include <gtest/gtest.h>

#include "citylife/ambient_actors.h"
#include "citylife/pedestrian_world.h"

namespace zv::game {
namespace {

using testing::PedestrianWorld;
}  // namespace
}  // namespace zv::game
namespace zv::game {
namespace {
using testing::PedestrianWorld;

TEST(PedestrianTest, APedestrianWalksTheWalkingAreaFromPointToPoint) {
  PedestrianWorld w;
  w.Spawn();
  const Vec3 start = w.pedestrian.get()->transform().position();
  w.world.Run(20);
  AICharacterControl* ai = w.ai();
  ASSERT_NE(ai, nullptr);
  EXPECT_GT(ai->boundsSize, 50) << "the mesh's box, worked out on the first draw";
  EXPECT_GT(glm::length(w.pedestrian.get()->transform().position() - start), 3);
  EXPECT_GT(ai->character->speed(), 0.0f);
}

struct HitCase {
  float speed;
  const char* tag;
  bool falls;
  bool dies;
};

TEST(PedestrianTest, AHitFellsOrKillsByTheVehiclesSpeed) {
  const HitCase cases[] = {
      {2.5f, "Vehicle", true, false},    {10.0f, "Vehicle", true, false},
      {2.0f, "Vehicle", false, false},   {10.5f, "Vehicle", true, true},
      {20.0f, "Untagged", false, false},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.speed) + " " + c.tag);
    PedestrianWorld w;
    w.Spawn();
    w.world.Run(0.5);
    GameObject* car = w.Hit(c.speed, c.tag);
    const bool fell = w.RunUntilFlag("padenie", 1.5);
    EXPECT_EQ(fell, c.falls);
    w.world.scene().Destroy(car);
    w.world.Run(0.25);
    if (c.dies) {
      ASSERT_EQ(w.ai(), nullptr) << "the behaviour ended";
      GameObject* body = w.pedestrian.get();
      EXPECT_EQ(body->GetComponent<AudioSource>()->play_count(), 1) << "one death clip";
      EXPECT_FALSE(body->FindChild("ragdoll_hips")->GetComponent<RigidBody>()->isKinematic);
      EXPECT_TRUE(body->GetComponent<CapsuleCollider>()->is_trigger);
      w.world.Run(9.4);
      EXPECT_TRUE(w.pedestrian);
      w.world.Run(0.6);
      EXPECT_FALSE(w.pedestrian) << "removed 10 s after death";
      continue;
    }
    ASSERT_NE(w.ai(), nullptr);
    EXPECT_EQ(w.ai()->fear, c.falls);
    if (!c.falls) continue;
    EXPECT_FALSE(w.animator()->GetBool("padenie")) << "lowered 0.2 s after the fall";
    EXPECT_TRUE(w.ai()->agent->isStopped());
    EXPECT_FLOAT_EQ(w.ai()->agent->speed(), 5);
    w.world.Run(2.9);
    EXPECT_FALSE(w.ai()->agent->isStopped())
        << "about 3 s later it walks on; action_timer " << w.ai()->action_timer;
  }
}

TEST(PedestrianTest, ASlowerSecondHitKillsOnlyInsideTheWeaknessWindow) {
  struct Case {
    double after;  // seconds after the first fall
    float speed;
    bool dies;
  };
  const Case cases[] = {
      {0.2, 3, false}, {1.0, 3, true}, {3.0, 3, false}, {1.0, 1.8f, true}, {3.0, 1.8f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.after) + " s, " + std::to_string(c.speed) + " m/s");
    PedestrianWorld w;
    w.Spawn();
    w.world.Run(0.5);
    GameObject* first = w.Hit(2.5f);
    ASSERT_TRUE(w.RunUntilFlag("padenie", 1));
    w.world.scene().Destroy(first);
    w.world.Run(c.after - 0.04);
    w.Hit(c.speed, "Vehicle", 0.4f);  // touches within a few steps
    w.world.Run(0.2);
    EXPECT_EQ(w.ai() == nullptr, c.dies);
  }
}

TEST(PedestrianTest, TwoFallsASecondApartLeaveNoWeaknessAfterTheFirstWindowCloses) {
  PedestrianWorld w;
  AICharacterControl* ai = w.Spawn();
  w.world.Run(0.5);
  ai->StartCoroutine(ai->agent_padenie_car());
  w.world.Run(1.0);
  ai->StartCoroutine(ai->agent_padenie_car());
  w.world.Run(1.0);
  EXPECT_TRUE(ai->weakness);
  w.world.Run(0.75);  // 2.75 s after the first fall
  EXPECT_FALSE(ai->weakness);
  w.world.Run(0.9);  // 3.65 s
  EXPECT_FALSE(ai->weakness);
}

TEST(PedestrianTest, AParkedCarStopsAndTurnsACalmPedestrianAndAGestureWaitsTenSeconds) {
  PedestrianWorld w;
  AICharacterControl* ai = w.Spawn();
  w.world.Step();
  ai->agent->set_isStopped(true);  // stands where the car is parked beside it
  GameObject* car = w.world.scene().CreateObject("parked");
  car->set_tag("Vehicle");
  car->transform().set_position(w.pedestrian.get()->transform().position() + Vec3(3, 0, 0));
  Random& r = w.world.engine.random();
  r.QueueInt(90);  // a gesture is allowed
  r.QueueInt(3);   // "angry1_anim"
  ASSERT_TRUE(w.RunUntilFlag("angry1_anim", 2.6));
  EXPECT_TRUE(ai->near_car);
  EXPECT_TRUE(ai->agent->isStopped());
  w.world.Run(0.15);
  EXPECT_FALSE(w.animator()->GetBool("angry1_anim"));
  EXPECT_GE(ai->action_timer, 3.3f);
  EXPECT_LE(ai->action_timer, 5.0f);
  EXPECT_NEAR(ai->reaction_pause_timer, 10 - 0.05f, 0.1f) << "set when the gesture ended";
}

}  // namespace
}  // namespace zv::game

namespace zv::game {
namespace {

TEST(PedestrianTest, APhoneIsHeldAWholeNumberOfSecondsAndABottleFromATenthTo4Point6) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind == 1 ? "phone" : "bottle");
    PedestrianWorld w;
    AICharacterControl* ai = w.Spawn();
    Random& r = w.world.engine.random();
    r.QueueInt(10);    // the action happens
    r.QueueInt(kind);  // phone or bottle
    r.QueueInt(7);     // the phone's seconds
    w.world.Step();
    ai->agent->set_isStopped(false);
    w.world.Run(6.5 + 0.01);
    ASSERT_TRUE(ai->human_action);
    EXPECT_TRUE(ai->agent->isStopped());
    if (kind == 1) {
      EXPECT_NEAR(ai->action_timer, 7, 0.05f) << "a whole number of seconds";
      EXPECT_TRUE(ai->this_my_phone) << "the phone is in the hand";
      EXPECT_EQ(ai->this_my_phone.get()->parent()->name(), "my_right_hand");
      w.world.Run(6.85);
      EXPECT_TRUE(ai->this_my_phone);
      w.world.Run(0.1);
      EXPECT_FALSE(ai->this_my_phone) << "gone when the action's time runs out";
      EXPECT_FALSE(ai->human_action);
    } else {
      EXPECT_FALSE(ai->this_my_bootle) << "not before 0.1 s";
      w.world.Run(0.1);
      EXPECT_TRUE(ai->this_my_bootle);
      w.world.Run(4.45);
      EXPECT_TRUE(ai->this_my_bootle);
      w.world.Run(0.1);
      EXPECT_FALSE(ai->this_my_bootle) << "put away at 4.6 s";
    }
  }
}

TEST(PedestrianTest, ATalkingPairStandsItsTimeSaysGoodbyeAndWalksOn) {
  PedestrianWorld w;
  GameObject* a = w.world.scene().CreateObject("point_a");
  a->transform().set_position({40, 0, 10});
  GameObject* b = w.world.scene().CreateObject("point_b");
  b->transform().set_position({41.2f, 0, 10});
  GameObject* marker = w.world.scene().CreateObject("talk_marker");
  auto* talk = marker->AddComponent<AICharacters_talk>();
  talk->humansPrefabs = {testing::PedestrianTemplate()};
  talk->AI_1_point = a;
  talk->AI_2_point = b;
  w.world.engine.random().QueueInt(0);
  w.world.engine.random().QueueInt(0);
  w.world.engine.random().QueueInt(30);
  w.world.Step();
  GameObject* one = talk->AI_human_1.get();
  GameObject* two = talk->AI_human_2.get();
  ASSERT_TRUE(one && two);
  w.world.Step();
  EXPECT_FALSE(w.world.scene().Find("talk_marker")) << "the marker removes itself";
  auto* ai1 = one->GetComponent<AICharacterControl>();
  auto* ai2 = two->GetComponent<AICharacterControl>();
  EXPECT_FLOAT_EQ(ai2->talk_timer + 0.0f, ai1->talk_timer) << "one talk time for both";
  const Vec3 start = one->transform().position();
  w.world.Run(29.7);
  EXPECT_TRUE(ai1->talk_mode);
  EXPECT_LT(glm::length(one->transform().position() - start), 0.2f) << "stands while talking";
  auto* anim = one->GetComponent<Animator>();
  bool said_goodbye = false;
  for (int i = 0; i < 30; ++i) {
    w.world.Step();
    said_goodbye = said_goodbye || anim->GetBool("talk_stop");
  }
  EXPECT_TRUE(said_goodbye);
  EXPECT_FALSE(ai1->talk_mode);
  EXPECT_FALSE(anim->GetBool("talk_stop"));
  w.world.Run(5);
  EXPECT_GT(glm::length(one->transform().position() - start), 1) << "walks on";
}

}  // namespace
}  // namespace zv::game

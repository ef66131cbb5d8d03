#include <gtest/gtest.h>

#include "citylife/ambient_actors.h"
#include "citylife/pedestrian_world.h"

namespace zv::game {
namespace {

using testing::PedestrianWorld;

constexpr const char* kGestureFlags[] = {"hello_anim01", "talk_no_anim", "angry1_anim",
                                         "angry2_anim"};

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
    w.world.Run(2.4);  // 2.65 s after the fall
    EXPECT_TRUE(w.ai()->agent->isStopped()) << "it stands about 3 s";
    w.world.Run(0.5);
    EXPECT_FALSE(w.ai()->agent->isStopped())
        << "about 3 s later it walks on; action_timer " << w.ai()->action_timer;
    const Vec3 at = w.pedestrian.get()->transform().position();
    w.world.Run(2);
    EXPECT_GT(glm::length(w.pedestrian.get()->transform().position() - at), 1) << "and walks";
    EXPECT_FLOAT_EQ(w.ai()->agent->speed(), 5);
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

// The car stands 3 m beside the walking pedestrian (it follows it about, so every calm check
// finds it there) except around the check that falls exactly when the gesture pause ends.
TEST(PedestrianTest, AParkedCarStopsAndTurnsACalmPedestrianAndAGestureWaitsTenSeconds) {
  PedestrianWorld w;
  AICharacterControl* ai = w.Spawn();
  GameObject* car = w.world.scene().CreateObject("parked");
  car->set_tag("Vehicle");
  Random& r = w.world.engine.random();
  // Every draw in order, with the second each comes at: the checks run at 2.5 s and every
  // 2.5 s after the 0.1 s gesture (5.1, 7.6, ...), the phone-or-bottle draws every 6.5 s and
  // the pick-up draws every 11 s. Each check's draw would allow a gesture.
  for (int v : {90, 3,   // 2.5: a gesture, "angry1_anim"
                99,      // 5.1: paused, a short stop
                99,      // 6.5: no phone, no bottle
                99, 99,  // 7.6 and 10.1: short stops
                99,      // 11: no pick-up
                99,      // 13: no phone, no bottle (the car is away at 12.6)
                99, 1})  // 15.1: the pause is over, "hello_anim01"
    r.QueueInt(v);
  struct Write {
    double at;
    float value;
  };
  std::vector<Write> writes;  // new values of action_timer
  std::vector<std::pair<double, std::string>> gestures;
  float last_timer = 0;
  bool faced = false, stood = true;
  const double start = w.world.engine.time().now;
  while (w.world.engine.time().now - start < 15.4) {
    const double t = w.world.engine.time().now - start;
    GameObject* me = w.pedestrian.get();
    const bool away = t > 11.5 && t < 13.5;
    car->transform().set_position(me->transform().position() + Vec3(away ? 20.0f : 3.0f, 0, 0));
    w.world.Step();
    const double now = w.world.engine.time().now - start;
    for (const char* g : kGestureFlags) {
      if (w.animator()->GetBool(g) &&
          (gestures.empty() || gestures.back().second != g || now - gestures.back().first > 0.2))
        gestures.emplace_back(now, g);
    }
    const float expected = std::max(last_timer - 1.0f / 60, 0.0f);
    if (ai->action_timer > 0 && std::abs(ai->action_timer - expected) > 0.002f)
      writes.push_back({now, ai->action_timer});
    last_timer = ai->action_timer;
    if (ai->near_car && ai->action_timer > 0.12f) {
      stood = stood && ai->agent->isStopped();
      Vec3 to_car = car->transform().position() - me->transform().position();
      to_car.y = 0;
      faced = faced || glm::dot(glm::normalize(to_car), me->transform().forward()) > 0.99f;
    }
  }
  ASSERT_EQ(gestures.size(), 2u) << "one gesture, and the next only after the pause";
  EXPECT_EQ(gestures[0].second, "angry1_anim");
  EXPECT_NEAR(gestures[0].first, 2.5, 0.1);
  EXPECT_EQ(gestures[1].second, "hello_anim01");
  EXPECT_GE(gestures[1].first - gestures[0].first, 10);
  EXPECT_TRUE(faced) << "it turns to look at the car";
  EXPECT_TRUE(stood) << "and stands while it does";
  // The gesture's pause, then short stops at the checks inside the ten seconds, then the
  // second gesture's pause.
  std::vector<float> short_stops;
  for (const Write& wr : writes) {
    SCOPED_TRACE(wr.at);
    if (wr.at < gestures[0].first + 0.5) {
      EXPECT_GE(wr.value, 3.5f - 0.02f);
      EXPECT_LE(wr.value, 5.0f);
    } else if (wr.at < gestures[1].first) {
      short_stops.push_back(wr.value);
      EXPECT_GE(wr.value, 0.2f - 0.02f);
      EXPECT_LE(wr.value, 0.5f);
    }
  }
  EXPECT_EQ(short_stops.size(), 3u) << "at 5.1, 7.6 and 10.1 s";
  EXPECT_NEAR(ai->reaction_pause_timer, 10 - 0.2f, 0.1f) << "set again when the gesture ended";
}

// Once frightened, the random draws that would start a gesture, a phone, a bottle or a
// pick-up start nothing, for as long as it lives.
TEST(PedestrianTest, AfterAFallNoGesturePhoneBottleOrPickUpEverComes) {
  PedestrianWorld w;
  AICharacterControl* ai = w.Spawn();
  w.world.Run(0.5);
  ai->StartCoroutine(ai->agent_padenie_car());
  // The draws of 25 s, each of which would start its action on a calm pedestrian: the near-car
  // watch chose its calm branch before the fall, so it still checks within 4 m at 2.5 s (and
  // stops for the car 3 m away) but may not gesture; then phone-or-bottle at 6.5, 13 and
  // 19.5 s and pick-up at 11 and 22 s.
  for (int v : {99, 0, 0, 0, 0, 0}) w.world.engine.random().QueueInt(v);
  GameObject* car = w.world.scene().CreateObject("car");
  car->set_tag("Vehicle");
  bool any = false;
  for (int i = 0; i < 25 * 60; ++i) {
    car->transform().set_position(w.pedestrian.get()->transform().position() + Vec3(3, 0, 0));
    w.world.Step();
    for (const char* f : {"hello_anim01", "talk_no_anim", "angry1_anim", "angry2_anim",
                          "phone_look", "drink", "podbor"})
      any = any || w.animator()->GetBool(f);
    any = any || ai->human_action;
  }
  EXPECT_FALSE(any);
  EXPECT_TRUE(ai->fear);
  EXPECT_FALSE(ai->this_my_phone);
  EXPECT_FALSE(ai->this_my_bootle);
}

// A pick-up: "podbor" for 0.2 s and a pause of 1.7 to 4 s; it does not count as a phone or
// bottle action.
TEST(PedestrianTest, APickUpStopsThePedestrianForOneSevenToFourSeconds) {
  PedestrianWorld w;
  AICharacterControl* ai = w.Spawn();
  w.world.engine.random().QueueInt(99);  // 6.5 s: no phone, no bottle
  w.world.engine.random().QueueInt(6);   // 11 s: a pick-up (below 7)
  ASSERT_TRUE(w.RunUntilFlag("podbor", 11.2));
  EXPECT_NEAR(w.world.engine.time().now, 11, 0.1);
  EXPECT_TRUE(ai->agent->isStopped());
  EXPECT_GE(ai->action_timer, 1.7f - 0.02f);
  EXPECT_LE(ai->action_timer, 4.0f);
  EXPECT_FALSE(ai->human_action);
  w.world.Run(0.15);
  EXPECT_TRUE(w.animator()->GetBool("podbor"));
  w.world.Run(0.1);
  EXPECT_FALSE(w.animator()->GetBool("podbor")) << "lowered 0.2 s later";
  w.world.Run(ai->action_timer);
  EXPECT_FALSE(ai->agent->isStopped()) << "walks on when the pause is over";
}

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
  // Each plays one of the eight talk clips, 0.1 s after its first frame, for 0.3 s.
  w.world.Run(0.12);
  for (AICharacterControl* ai : {ai1, ai2}) {
    ASSERT_GE(ai->random_talk, 1);
    ASSERT_LE(ai->random_talk, 8);
    auto* anim = ai->gameObject()->GetComponent<Animator>();
    int up = 0;
    for (int k = 1; k <= 8; ++k) up += anim->GetBool("talk_anim0" + std::to_string(k));
    EXPECT_EQ(up, 1);
    EXPECT_TRUE(anim->GetBool("talk_anim0" + std::to_string(ai->random_talk)));
  }
  w.world.Run(0.3);
  for (AICharacterControl* ai : {ai1, ai2}) {
    auto* anim = ai->gameObject()->GetComponent<Animator>();
    EXPECT_FALSE(anim->GetBool("talk_anim0" + std::to_string(ai->random_talk)));
  }
  const Vec3 start = one->transform().position();
  w.world.Run(29.7 - 0.42);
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

// The city's pedestrian figure as its behaviour drives it: the phone and the bottle sit in the
// right hand and follow it while their clips play, and a bump plays the fall whole.
#include <gtest/gtest.h>

#include "citylife/pedestrian_world.h"
#include "platform/anim/figure_clips.h"
#include "scenes/city/city_objects.h"

namespace zv::city {
namespace {

using game::AICharacterControl;

// One pedestrian in a small world, with the parts the tests measure looked up once. The helpers
// give hand, mouth and eye points from the current pose, so they must be called again after each
// step.
struct CityPedestrian {
  CityPedestrian() {
    // The office worker: height and width 1, so the figure's measures hold as written.
    GameObject* o =
        w.world.scene().Instantiate(*PedestrianTemplates()[0], {45, 0, 10}, Quat(1, 0, 0, 0));
    w.pedestrian = o;
    ai = o->GetComponent<AICharacterControl>();
    anim = o->GetComponent<Animator>();
    head = o->FindChild("head");
    forearm = o->FindChild("forearm_right");
  }
  // Turns a world point into the figure's own space, so y reads as height above its origin and z
  // as distance in front, wherever it stands or faces.
  Vec3 Local(const Vec3& world) const {
    return w.pedestrian.get()->transform().InverseTransformPoint(world);
  }
  Vec3 Palm() const { return forearm->transform().TransformPoint({0, -0.31f, 0}); }
  Vec3 Mouth() const { return head->transform().TransformPoint({0, -0.03f, 0.16f}); }
  Vec3 Eyes() const { return head->transform().TransformPoint({0, 0.07f, 0.15f}); }
  // Null when no clip is playing, which the tests read as ordinary standing and walking.
  const Clip* playing() const { return anim->states().playing(); }

  game::testing::PedestrianWorld w;
  AICharacterControl* ai = nullptr;
  Animator* anim = nullptr;
  GameObject* head = nullptr;
  GameObject* forearm = nullptr;
};

TEST(PedestrianFigureTest, ThePhoneLiesInTheRaisedHandFacingTheEyesUntilThePauseEnds) {
  CityPedestrian p;
  ASSERT_TRUE(p.head && p.forearm);
  Random& r = p.w.world.engine.random();
  // Draws are used in the order queued, so these three must match the order in which the behaviour
  // asks, and be in place before the first step.
  r.QueueInt(10);  // the action happens
  r.QueueInt(1);   // the phone
  r.QueueInt(6);   // for six seconds
  p.w.world.Step();
  p.w.world.Run(6.5 + 0.01);
  ASSERT_TRUE(p.ai->this_my_phone);
  EXPECT_EQ(p.playing(), &figure::TheClips().phone_look);
  // Here t is the time since the phone came out: the first pass runs 0.8 s and each later one a
  // full second.
  for (double t = 0.8; t < 5.8; t += 1.0) {
    p.w.world.Run(t < 1 ? 0.8 : 1.0);
    SCOPED_TRACE(t);
    GameObject* phone = p.ai->this_my_phone.get();
    ASSERT_TRUE(phone);
    const Vec3 at = phone->transform().position();
    const Vec3 local = p.Local(at);
    EXPECT_GT(local.z, 0.2f) << "held out in front";
    EXPECT_GT(local.y, 1.0f) << "at the chest";
    EXPECT_LT(local.y, 1.55f);
    EXPECT_LT(Distance(at, p.Palm()), 0.1f) << "on the palm";
    // The screen looks along the phone's forward axis. A dot product above 0.75 keeps it within
    // about 41 degrees of the line to the eyes.
    const Vec3 screen = phone->transform().rotation() * kVecForward;
    EXPECT_GT(glm::dot(screen, glm::normalize(p.Eyes() - at)), 0.75f)
        << "the screen faces the eyes";
  }
  p.w.world.Run(1.0);  // 5.8 s in: still out
  EXPECT_TRUE(p.ai->this_my_phone);
  EXPECT_EQ(p.playing(), &figure::TheClips().phone_look);
  // This reaches the six seconds drawn above: the phone goes first, and its clip has a further 0.3
  // s to end.
  p.w.world.Run(0.2);
  EXPECT_FALSE(p.ai->this_my_phone);
  p.w.world.Run(0.3);
  EXPECT_EQ(p.playing(), nullptr) << "back to standing and walking";
}

TEST(PedestrianFigureTest, TheBottleFollowsTheHandAndReachesTheLips) {
  CityPedestrian p;
  Random& r = p.w.world.engine.random();
  r.QueueInt(10);
  r.QueueInt(2);  // the bottle
  p.w.world.Step();
  p.w.world.Run(6.5 + 0.01);
  EXPECT_EQ(p.playing(), &figure::TheClips().drink);
  p.w.world.Run(0.1);
  float nearest_lips = 10;
  // 264 frames. The bottle must exist and stay by the palm in each of them, while the lips need to
  // be reached in just one.
  for (int frame = 0; frame < 60 * 4.4; ++frame) {
    p.w.world.Step();
    GameObject* bottle = p.ai->this_my_bootle.get();
    ASSERT_TRUE(bottle);
    ASSERT_LT(Distance(bottle->transform().position(), p.Palm()), 0.12f) << "frame " << frame;
    const Vec3 neck = bottle->transform().TransformPoint({0, 0.165f, 0});
    nearest_lips = std::min(nearest_lips, Distance(neck, p.Mouth()));
  }
  EXPECT_LT(nearest_lips, 0.08f);
  p.w.world.Run(0.2);
  EXPECT_FALSE(p.ai->this_my_bootle);
}

TEST(PedestrianFigureTest, ABumpPlaysTheWholeFallDownToTheGroundAndUpAgain) {
  CityPedestrian p;
  p.w.world.Step();
  p.w.Hit(2.5f);
  ASSERT_TRUE(p.w.RunUntilFlag("padenie", 2));
  GameObject* hips = p.w.pedestrian.get()->FindChild("ragdoll_hips");
  float lowest = 10;
  double lying = 0;
  // The second condition keeps the loop going until the hips have been low at least once, even if
  // the clip is not playing.
  while (p.playing() == &figure::TheClips().fall || lying == 0) {
    p.w.world.Step();
    const float y = p.Local(hips->transform().position()).y;
    lowest = std::min(lowest, y);
    // Adds up time by frames, so passing 0.8 s takes more than 48 frames with the hips below 0.3.
    if (y < 0.3f) lying += 1.0 / 60;
    // Ends the loop if the figure never goes down or never gets up; the check on the clock below
    // then fails.
    if (p.w.world.engine.time().now > 60) break;
  }
  EXPECT_LT(lowest, 0.3f) << "the hips on the ground";
  EXPECT_GT(lying, 0.8) << "lies there a while";
  EXPECT_LT(p.w.world.engine.time().now, 60);
  p.w.world.Run(0.3);
  EXPECT_NEAR(p.Local(hips->transform().position()).y, 0.9f, 0.05f) << "standing again";
}

}  // namespace
}  // namespace zv::city

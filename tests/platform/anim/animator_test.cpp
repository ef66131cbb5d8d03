/*
 * Checks the animator's flags, poses, bobs, spins and limb swings by reading the local transform
 * of one child part. A test attaches a motion to that part, raises or lowers flags by name, and
 * runs frames. Time moves only with frames and only while the animator is enabled, whereas Apply
 * poses the part at the current time without advancing it. Motions are measured from the part's
 * rest position and rotation, to which a limb returns when its swing ends.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace zv {
namespace {

struct AnimWorld {
  AnimWorld() {
    log.SilenceStderr();
    engine.RegisterScene(0, [this](Scene& s) {
      root = s.CreateObject("figure");
      part = s.CreateObject("part", root);
      // A rest height other than 0 shows that a bob is added to the rest position instead of
      // replacing it.
      part->transform().set_local_position({0, 1, 0});
      anim = root->AddComponent<Animator>();
    });
    engine.LoadSceneNow(0);
  }
  void Run(double seconds, double dt = 0.02) {
    // The small margin keeps rounding in the summed steps from adding a frame, so Run(1.0) gives
    // exactly 50 frames of 0.02 s.
    for (double t = 0; t < seconds - 1e-9; t += dt) engine.Frame(dt);
  }
  Log log;
  // The engine is built from the log and the store, so both are declared before it and are
  // destroyed after it.
  std::unique_ptr<Store> store = Store::OpenInMemory(log);
  Engine engine{log, *store};
  GameObject* root = nullptr;
  GameObject* part = nullptr;
  Animator* anim = nullptr;
};

TEST(AnimatorTest, FlagsReadBackAndUnknownFlagsReadFalse) {
  AnimWorld w;
  EXPECT_FALSE(w.anim->GetBool("walk"));
  w.anim->SetBool("walk", true);
  w.anim->SetBool("talk", false);
  EXPECT_TRUE(w.anim->GetBool("walk"));
  EXPECT_FALSE(w.anim->GetBool("talk"));
  w.anim->SetBool("walk", false);
  EXPECT_FALSE(w.anim->GetBool("walk"));
  // The same setter can be reached by name, with the flag and its value in one string.
  EXPECT_TRUE(w.anim->Call("SetBool", "talk true"));
  EXPECT_TRUE(w.anim->GetBool("talk"));
}

TEST(AnimatorTest, BobStaysWithinAmplitudeAroundRestAndReturnsEachPeriod) {
  AnimWorld w;
  // An amplitude of 0.2 around the rest height of 1 gives 0.8 to 1.2, and 100 frames of 0.02 s
  // cover exactly one period of 2 s.
  w.anim->AddBob(w.part, 0.2f, 2.0f);
  float lo = 10, hi = -10;
  for (int i = 0; i < 100; ++i) {
    w.Run(0.02);
    const float y = w.part->transform().local_position().y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  EXPECT_NEAR(hi, 1.2f, 0.01f);
  EXPECT_NEAR(lo, 0.8f, 0.01f);
  EXPECT_NEAR(w.anim->clock(), 2.0, 1e-6);
  EXPECT_NEAR(w.part->transform().local_position().y, 1.0f, 1e-3f);  // a whole period
}

TEST(AnimatorTest, SpinTurnsAtItsRateAndStandsStillWhileDisabled) {
  AnimWorld w;
  w.anim->AddSpin(w.part, 90);
  w.Run(1.0);
  EXPECT_NEAR(w.part->transform().local_euler_angles().y, 90.0f, 0.5f);
  w.anim->set_enabled(false);
  w.Run(1.0);
  EXPECT_NEAR(w.part->transform().local_euler_angles().y, 90.0f, 0.5f);
  EXPECT_NEAR(w.anim->clock(), 1.0, 1e-6);
  w.anim->set_enabled(true);
  w.Run(1.0);
  // The turn goes on from where it stopped: 90 degrees plus one more second gives 180, where
  // counting the disabled second would give 270.
  EXPECT_NEAR(w.part->transform().local_euler_angles().y, 180.0f, 0.5f);
}

TEST(AnimatorTest, PoseFollowsTheFirstSetFlagElseTheDefault) {
  AnimWorld w;
  w.anim->AddPose("walk", "walking");
  w.anim->AddPose("talk", "talking");
  EXPECT_EQ(w.anim->pose(), "idle");
  w.anim->SetBool("talking", true);
  EXPECT_EQ(w.anim->pose(), "talk");
  // With both flags set, "walk" wins because it was added first, not because its flag was raised
  // last.
  w.anim->SetBool("walking", true);
  EXPECT_EQ(w.anim->pose(), "walk");
  w.anim->SetBool("walking", false);
  w.anim->SetBool("talking", false);
  EXPECT_EQ(w.anim->pose(), "idle");
}

TEST(AnimatorTest, LimbSwingsOnlyWhileItsFlagIsSetAndRestsOtherwise) {
  AnimWorld w;
  // Swings 30 degrees about x at one cycle per second; the phase of 0.25 is a quarter cycle, where
  // the sine is 1.
  w.anim->AddLimbSwing({w.part, "walking", {1, 0, 0}, 30, 1, 0.25f});  // starts at +30
  w.anim->Apply();
  EXPECT_NEAR(glm::degrees(glm::angle(w.part->transform().local_rotation())), 0.0f, 0.01f);
  w.anim->SetBool("walking", true);
  w.anim->Apply();
  EXPECT_NEAR(glm::degrees(glm::angle(w.part->transform().local_rotation())), 30.0f, 0.05f);
  w.Run(0.5);  // half a cycle on: the other extreme
  const Vec3 e = w.part->transform().local_euler_angles();
  // An Euler angle may read as 330 instead of -30; DeltaAngle brings both to -30.
  EXPECT_NEAR(DeltaAngle(0, e.x), -30.0f, 0.5f);
  w.anim->SetBool("walking", false);
  w.Run(0.02);
  EXPECT_NEAR(glm::degrees(glm::angle(w.part->transform().local_rotation())), 0.0f, 0.01f);
}

TEST(AnimatorTest, DestroyedTargetIsSkipped) {
  AnimWorld w;
  w.anim->AddBob(w.part, 0.2f, 1.0f);
  w.engine.scene().Destroy(w.part);
  w.Run(0.1);  // must not touch the dead object
  EXPECT_EQ(w.engine.scene().Find("part"), nullptr);
}

// Gives the size of the turn away from rest, without its axis or direction.
float DegreesFromRest(const GameObject* o, const Quat& rest) {
  return glm::degrees(glm::angle(o->transform().local_rotation() * glm::inverse(rest)));
}

// A clip is started by raising its flag, even for less than a frame, plays for its length
// whether or not the flag stays up, and leaves the limb at rest; raising it again replays it.
TEST(AnimatorTest, AClipPlaysThroughAfterAPulseShorterThanAFrame) {
  AnimWorld w;
  const Quat rest = w.part->transform().local_rotation();
  // The last two values make this a clip: it lasts 2 s and holds the limb 90 degrees off rest.
  // With the swing of 10 it stays between 80 and 100, so 70 is a sure lower bound.
  w.anim->AddLimbSwing({w.part, "dance", {0, 0, 1}, 10, 1, 0, 2.0f, 90});
  w.Run(0.5);
  EXPECT_LT(DegreesFromRest(w.part, rest), 1e-3f);
  w.anim->SetBool("dance", true);
  w.anim->SetBool("dance", false);  // down again before the animator ran
  w.Run(1.0);
  EXPECT_GT(DegreesFromRest(w.part, rest), 70);  // the offset, give or take the swing
  // Now 2.1 s after the pulse, just past the clip's length.
  w.Run(1.1);
  EXPECT_LT(DegreesFromRest(w.part, rest), 1e-3f);
  w.anim->SetBool("dance", true);
  w.Run(0.6, 0.1);  // long frames too
  EXPECT_GT(DegreesFromRest(w.part, rest), 70);
}

// Swings that share a limb add up instead of the last one resetting it.
TEST(AnimatorTest, SwingsOnOneLimbAddUp) {
  AnimWorld w;
  const Quat rest = w.part->transform().local_rotation();
  // All three swing by 0 degrees, so only the offset of "b" can turn the limb. The other flags
  // stay down, and "c" comes last: if each swing wrote the rotation afresh, it would put the limb
  // back to rest and the result would be 0, not 40.
  w.anim->AddLimbSwing({w.part, "a", {0, 0, 1}, 0, 1, 0, 0, 0});
  w.anim->AddLimbSwing({w.part, "b", {0, 0, 1}, 0, 1, 0, 5.0f, 40});
  w.anim->AddLimbSwing({w.part, "c", {1, 0, 0}, 0, 1, 0, 0, 0});
  w.anim->SetBool("b", true);
  w.Run(1.0);
  EXPECT_NEAR(DegreesFromRest(w.part, rest), 40, 0.5f);
}

}  // namespace
}  // namespace zv

// Keyframed clips and the states that play them: sampling between keys, a pulsed flag that
// plays its clip whole, a held flag, the cross-fades and the idle/walk blend by speed.
#include "platform/anim/clip.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/store/store.h"

namespace zv {
namespace {

float Degrees(const Quat& a, const Quat& b) {
  return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

TEST(ClipTest, KeysComeBackAtTheirTimesAndHalfwayLiesBetween) {
  const Clip clip(
      "c", 2.0f, -1,
      {{0, {{0, {0, 0, 0}}, {1, {-90, 0, 0}}, {2, {-90, 0, 60}}}}, {3, {{0.5f, {0, 40, 0}}}}},
      {{0, {0, 0, 0}}, {2, {0, -1, 0}}});
  struct Case {
    float t;
    Vec3 bone0;  // Euler degrees expected
  };
  for (const Case& c :
       {Case{0, {0, 0, 0}}, Case{1, {-90, 0, 0}}, Case{2, {-90, 0, 60}}, Case{5, {-90, 0, 60}}}) {
    Pose p;
    clip.Sample(clip.ClipTime(c.t), p);
    EXPECT_LT(Degrees(p.turn[0], EulerToQuat(c.bone0)), 0.01f) << "t " << c.t;
  }
  Pose half;
  clip.Sample(0.5f, half);
  const Quat a = EulerToQuat({0, 0, 0}), b = EulerToQuat({-90, 0, 0});
  EXPECT_NEAR(Degrees(half.turn[0], a), 45, 0.01f);
  EXPECT_NEAR(Degrees(half.turn[0], b), 45, 0.01f);
  Pose quarter;
  clip.Sample(0.25f, quarter);
  EXPECT_GT(Degrees(quarter.turn[0], a), 0.5f);
  EXPECT_LT(Degrees(quarter.turn[0], a), 18) << "eased: slow out of the key (linear gives 22.5)";
  // A single key holds; an untracked bone keeps what was under it; the root shift eases too.
  EXPECT_NEAR(Degrees(half.turn[3], EulerToQuat({0, 40, 0})), 0, 0.01f);
  Pose under;
  under.turn[1] = EulerToQuat({10, 0, 0});
  clip.Sample(1.0f, under);
  EXPECT_NEAR(Degrees(under.turn[1], EulerToQuat({10, 0, 0})), 0, 0.01f);
  EXPECT_NEAR(under.root_shift.y, -0.5f, 1e-4f);
}

TEST(ClipTest, ALoopWrapsToItsLoopStartAndAOnceClipHoldsItsEnd) {
  const Clip once("once", 2, -1, {{0, {{0, {0, 0, 0}}}}});
  const Clip whole("whole", 2, 0, {{0, {{0, {0, 0, 0}}}}});
  const Clip hold("hold", 2, 0.5f, {{0, {{0, {0, 0, 0}}}}});
  struct Case {
    const Clip* clip;
    double elapsed;
    float time;
  };
  for (const Case& c : {Case{&once, 1.5, 1.5f}, Case{&once, 7, 2}, Case{&whole, 2.5, 0.5f},
                        Case{&whole, 9, 1}, Case{&hold, 2.5, 1}, Case{&hold, 3.75, 0.75f}}) {
    EXPECT_NEAR(c.clip->ClipTime(c.elapsed), c.time, 1e-4f) << c.clip->name() << " " << c.elapsed;
  }
}

// A figure of three bones: 0 the root, 1 an arm, 2 a leg.
struct Figure {
  Figure() {
    log.SilenceStderr();
    engine.RegisterScene(0, [this](Scene& s) {
      root = s.CreateObject("figure");
      hips = s.CreateObject("hips", root);
      hips->transform().set_local_position({0, 1, 0});
      arm = s.CreateObject("arm", hips);
      leg = s.CreateObject("leg", hips);
      anim = root->AddComponent<Animator>();
      ClipStates& st = anim->states();
      st.BindBone(0, hips);
      st.BindBone(1, arm);
      st.BindBone(2, leg);
      speed = anim->ParamId("speed");
      st.SetLocomotion(&idle, &walk, speed, 1.0f, 1.0f);
      st.SetRun(&run, 2.0f, 4.0f, 0.25f);
      st.AddAction(&wave, anim->ParamId("wave"), ClipStates::Play::kOnce, 0.2f);
      st.AddAction(&phone, anim->ParamId("phone"), ClipStates::Play::kWhileFlag, 0.2f);
      st.AddAction(&talk, anim->ParamId("talk"), ClipStates::Play::kUntilNext, 0.2f);
    });
    engine.LoadSceneNow(0);
  }
  void Run(double seconds, double dt = 0.02) {
    for (double t = 0; t < seconds - 1e-9; t += dt) engine.Frame(dt);
  }
  float Arm(Vec3 euler) const {
    return Degrees(arm->transform().local_rotation(), EulerToQuat(euler));
  }
  float Leg(Vec3 euler) const {
    return Degrees(leg->transform().local_rotation(), EulerToQuat(euler));
  }

  // Idle holds the arm still; the walk swings the leg to +-30 once a second of speed 1.
  const Clip idle{"idle", 1, 0, {{1, {{0, {0, 0, 0}}}}}};
  const Clip walk{"walk", 1, 0, {{2, {{0, {-30, 0, 0}}, {0.5f, {30, 0, 0}}, {1, {-30, 0, 0}}}}}};
  const Clip run{"run", 1, 0, {{2, {{0, {-60, 0, 0}}, {0.5f, {60, 0, 0}}, {1, {-60, 0, 0}}}}}};
  const Clip wave{"wave", 1.5f, -1, {{1, {{0, {0, 0, 90}}, {1.5f, {0, 0, 90}}}}}};
  const Clip phone{
      "phone",
      2,
      0.5f,
      {{1, {{0, {0, 0, 0}}, {0.5f, {-80, 0, 0}}, {1.25f, {-70, 0, 0}}, {2, {-80, 0, 0}}}}}};
  const Clip talk{"talk", 1, 0, {{1, {{0, {-20, 0, 0}}, {1, {-20, 0, 0}}}}}};
  Log log;
  std::unique_ptr<Store> store = Store::OpenInMemory(log);
  Engine engine{log, *store};
  GameObject* root = nullptr;
  GameObject* hips = nullptr;
  GameObject* arm = nullptr;
  GameObject* leg = nullptr;
  Animator* anim = nullptr;
  int speed = -1;
};

TEST(ClipStatesTest, AFlagUpForLessThanAFramePlaysItsClipWholeThenTheFigureGoesBackToIdle) {
  Figure f;
  f.Run(0.5);
  EXPECT_EQ(f.anim->states().playing(), nullptr);
  f.anim->SetBool("wave", true);
  f.anim->SetBool("wave", false);
  f.Run(0.3);
  EXPECT_EQ(f.anim->states().playing(), &f.wave);
  EXPECT_LT(f.Arm({0, 0, 90}), 0.01f) << "past the fade, on the clip";
  f.Run(1.1);
  EXPECT_EQ(f.anim->states().playing(), &f.wave) << "still playing at 1.4 s of 1.5";
  f.Run(0.2);
  EXPECT_EQ(f.anim->states().playing(), nullptr);
  f.Run(0.3);
  EXPECT_LT(f.Arm({0, 0, 0}), 0.01f) << "faded back to idle";
  // Raised again, it plays again from its start.
  f.anim->SetBool("wave", true);
  f.Run(0.1);
  EXPECT_EQ(f.anim->states().playing(), &f.wave);
  EXPECT_LT(f.anim->states().action_time(), 0.2);
}

TEST(ClipStatesTest, AChangeOfStateCrossFadesFromThePoseTheFigureHad) {
  Figure f;
  f.Run(0.2);
  f.anim->SetBool("wave", true);
  f.Run(0.02);  // the frame of the change still shows the old pose
  EXPECT_LT(f.Arm({0, 0, 0}), 0.01f);
  f.Run(0.1);  // half the fade
  EXPECT_NEAR(f.Arm({0, 0, 0}), 45, 6);
  EXPECT_NEAR(f.Arm({0, 0, 90}), 45, 6);
  f.Run(0.1);
  EXPECT_LT(f.Arm({0, 0, 90}), 0.01f);
  // A new action fades from wherever the last one had got to.
  f.anim->SetBool("phone", true);
  f.Run(0.12);
  EXPECT_GT(f.Arm({0, 0, 90}), 5);
  EXPECT_LT(f.Arm({0, 0, 90}), 85);
}

TEST(ClipStatesTest, AHeldFlagHoldsItsClipUntilLoweredAndReturnsAfterAnInterruption) {
  Figure f;
  f.anim->SetBool("phone", true);
  f.Run(10);
  EXPECT_EQ(f.anim->states().playing(), &f.phone);
  EXPECT_LT(f.Arm({-80, 0, 0}), 10.5f) << "in its held part, between -70 and -80";
  // A pulse of another action takes over; the phone comes back while its flag is up.
  f.anim->SetBool("wave", true);
  f.anim->SetBool("wave", false);
  f.Run(1);
  EXPECT_EQ(f.anim->states().playing(), &f.wave);
  f.Run(1);
  EXPECT_EQ(f.anim->states().playing(), &f.phone);
  EXPECT_GE(f.anim->states().action_time(), 0.5) << "straight back to the held part";
  f.anim->SetBool("phone", false);
  f.Run(0.04);
  EXPECT_EQ(f.anim->states().playing(), nullptr);
  f.Run(0.3);
  EXPECT_LT(f.Arm({0, 0, 0}), 0.01f);
}

TEST(ClipStatesTest, ALoopingActionLastsUntilTheFigureWalks) {
  Figure f;
  f.anim->SetBool("talk", true);
  f.anim->SetBool("talk", false);
  f.Run(30);
  EXPECT_EQ(f.anim->states().playing(), &f.talk);
  f.anim->SetFloat(f.speed, 1.0f);
  f.Run(0.1);
  EXPECT_EQ(f.anim->states().playing(), nullptr);
}

TEST(ClipStatesTest, SpeedBlendsIdleIntoWalkAndSetsTheCadence) {
  Figure f;
  f.Run(1);
  EXPECT_LT(f.Leg({0, 0, 0}), 0.01f) << "standing: the leg at rest";
  // Half the walk speed: half the walk's weight once the blend has settled.
  f.anim->SetFloat(f.speed, 0.5f);
  f.Run(0.5);
  EXPECT_NEAR(f.anim->states().walk_weight(), 0.5f, 1e-4f);
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    f.Run(0.02);
    widest = std::max(widest, f.Leg({0, 0, 0}));
  }
  EXPECT_NEAR(widest, 15, 1.0f) << "half of the walk's 30";
  // Full speed: the whole swing, one stride a second per unit of speed.
  f.anim->SetFloat(f.speed, 2.0f);
  f.Run(0.5);
  EXPECT_FLOAT_EQ(f.anim->states().walk_weight(), 1.0f);
  int strides = 0;
  bool forward = false;
  for (int i = 0; i < 100; ++i) {  // two seconds
    f.Run(0.02);
    const bool now = DeltaAngle(0, f.leg->transform().local_euler_angles().x) < -25;
    if (now && !forward) ++strides;
    forward = now;
  }
  EXPECT_NEAR(strides, 4, 1) << "two strides a second at speed 2";
  widest = 0;
  for (int i = 0; i < 50; ++i) {
    f.Run(0.02);
    widest = std::max(widest, f.Leg({0, 0, 0}));
  }
  EXPECT_NEAR(widest, 30, 1.0f);
  // Stopping eases back to the idle pose instead of snapping.
  f.anim->SetFloat(f.speed, 0);
  f.Run(0.1);
  EXPECT_NEAR(f.anim->states().walk_weight(), 0.5f, 0.05f);
  f.Run(0.2);
  EXPECT_LT(f.Leg({0, 0, 0}), 0.01f);
}

// Counts the forward strides of the leg (past -25 degrees) over `seconds`, and its widest
// swing from rest.
std::pair<int, float> Strides(Figure& f, double seconds) {
  int strides = 0;
  bool forward = false;
  float widest = 0;
  for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) {
    f.Run(0.02);
    const bool now = DeltaAngle(0, f.leg->transform().local_euler_angles().x) < -25;
    if (now && !forward) ++strides;
    forward = now;
    widest = std::max(widest, f.Leg({0, 0, 0}));
  }
  return {strides, widest};
}

TEST(ClipStatesTest, AboveTheWalkTheRunTakesOverWithALongerStride) {
  Figure f;
  f.anim->SetFloat(f.speed, 3.0f);  // halfway from the walk to the run
  f.Run(0.5);
  EXPECT_FLOAT_EQ(f.anim->states().walk_weight(), 1.0f);
  EXPECT_NEAR(f.anim->states().run_weight(), 0.5f, 1e-4f);
  EXPECT_NEAR(Strides(f, 2).second, 45, 1.5f) << "between the walk's 30 and the run's 60";
  f.anim->SetFloat(f.speed, 4.0f);
  f.Run(0.5);
  EXPECT_FLOAT_EQ(f.anim->states().run_weight(), 1.0f);
  const auto [strides, widest] = Strides(f, 4);
  EXPECT_NEAR(widest, 60, 1.5f);
  EXPECT_NEAR(strides, 4, 1) << "one stride a second at 4 times a quarter, not the walk's four";
}

}  // namespace
}  // namespace zv

/*
 * Checks the rotation helpers, the parent and child placement maths and the scalar helpers against
 * values worked out by hand or with glm. Angles are in degrees. The Transform tests build a
 * hierarchy while the scene loads, then compare world results with an expected point or with a
 * product of local matrices. Results are floats, so the comparisons of vectors and rotations allow
 * a small error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "support/test_engine.h"

namespace zv {
namespace {

void ExpectVecNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EulerAngles, RoundTripInRange) {
  // -90 + 1 stops one degree short of straight up, where yaw and roll would turn about the same
  // axis and could no longer be told apart.
  const Vec3 cases[] = {{0, 0, 0},      {0, 45, 0},       {30, 0, 0},    {0, 0, 30},
                        {10, 200, 300}, {-90 + 1, 10, 0}, {350, 359, 1}, {0, -45, 0}};
  for (const Vec3& e : cases) {
    const Vec3 back = QuatToEuler(EulerToQuat(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation, whichever equivalent angles come back.
    EXPECT_LT(AngleBetween(EulerToQuat(back), EulerToQuat(e)), 1e-2f)
        << e.x << " " << e.y << " " << e.z;
  }
  // -45 + 360 = 315: a negative angle comes back as its equal in the range from 0 up to 360.
  ExpectVecNear(QuatToEuler(EulerToQuat({0, -45, 0})), {0, 315, 0});
}

TEST(EulerAngles, ConventionIsYawThenPitchThenRollLeftHanded) {
  // Yaw 90 turns forward (+z) to +x; pitch +90 turns forward down; applied z, x, then y.
  ExpectVecNear(EulerToQuat({0, 90, 0}) * kVecForward, {1, 0, 0});
  ExpectVecNear(EulerToQuat({90, 0, 0}) * kVecForward, {0, -1, 0});
  ExpectVecNear(EulerToQuat({0, 0, 90}) * kVecRight, {0, 1, 0});
  // A quaternion product applies its rightmost factor first: roll 10 about z, pitch 20 about x,
  // then yaw 30 about y. The Euler vector lists the same angles by axis as {20, 30, 10}, which is
  // not the order of application.
  const Quat zxy = glm::angleAxis(glm::radians(30.0f), kVecUp) *
                   glm::angleAxis(glm::radians(20.0f), kVecRight) *
                   glm::angleAxis(glm::radians(10.0f), kVecForward);
  EXPECT_LT(AngleBetween(EulerToQuat({20, 30, 10}), zxy), 1e-3f);
}

TEST(Transform, WorldAndLocalThroughParents) {
  testing::TestEngine t;
  t.Load([](Scene& s) {
    GameObject* parent = s.CreateObject("parent");
    parent->transform().set_position({10, 0, 0});
    parent->transform().set_euler_angles({0, 90, 0});
    parent->transform().set_local_scale({2, 2, 2});
    GameObject* child = s.CreateObject("child", parent);
    child->transform().set_local_position({0, 0, 1});
  });
  GameObject* child = t.scene().Find("child");
  // The local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by yaw 90 to (2, 0, 0), then shifted
  // by the parent's (10, 0, 0).
  ExpectVecNear(child->transform().position(), {12, 0, 0});
  ExpectVecNear(child->transform().euler_angles(), {0, 90, 0});

  child->transform().set_position({10, 5, 0});
  // The way back: (10, 5, 0) minus the parent's position is (0, 5, 0), the yaw leaves y alone, and
  // dividing by the scale 2 gives 2.5.
  ExpectVecNear(child->transform().local_position(), {0, 2.5f, 0});

  // Re-parenting keeps the world placement unless told otherwise.
  child->SetParent(nullptr);
  // The local values have to be rewritten on detaching, or the child would jump to its old local
  // (0, 2.5, 0).
  ExpectVecNear(child->transform().position(), {10, 5, 0});
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_TRUE(t.scene().Find("parent")->children().empty());
}

// World poses of chains deeper than the walk holds at once, against the product of every
// level's own matrix; and the chain's version, which caches of world poses rely on, changes
// with any move above and with a new parent.
TEST(Transform, DeepChainsComposeAndTheirVersionFollowsEveryChange) {
  testing::TestEngine t;
  std::vector<GameObject*> chain;
  t.Load([&](Scene& s) {
    GameObject* above = nullptr;
    for (int i = 0; i < 40; ++i) {
      GameObject* o = s.CreateObject("level", above);
      // Offset, turn and scale vary from level to level, so a level left out or taken in the wrong
      // order shows up in the result.
      o->transform().set_local_position({0.5f, 0.1f * static_cast<float>(i % 3), 0.25f});
      o->transform().set_local_euler_angles({0, 9.0f, i % 2 ? 4.0f : 0.0f});
      o->transform().set_local_scale(Vec3(i % 2 ? 1.02f : 0.99f));  // uniform: no shear
      chain.push_back(o);
      above = o;
    }
  });
  Mat4 product(1.0f);
  for (GameObject* o : chain) {
    const Transform& tr = o->transform();
    // The parent's product stands on the left, and each level is translate * rotate * scale, so a
    // point is scaled first and moved last. After each pass the product is that level's world
    // matrix, which checks all 40 depths and not just the leaf.
    product = product * glm::translate(Mat4(1.0f), tr.local_position()) *
              glm::mat4_cast(tr.local_rotation()) * glm::scale(Mat4(1.0f), tr.local_scale());
    // Column 3 of a glm matrix holds the translation.
    ExpectVecNear(tr.position(), Vec3(product[3]));
    ExpectVecNear(Vec3(tr.local_to_world() * Vec4(1, 2, 3, 1)), Vec3(product * Vec4(1, 2, 3, 1)));
    ExpectVecNear(tr.InverseTransformPoint(tr.TransformPoint({1, 2, 3})), {1, 2, 3});
  }
  Transform& leaf = chain.back()->transform();
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"root moved",
       [&] {
         chain[0]->transform().set_local_position({1, 0, 0});
       }},
      {"middle turned",
       [&] {
         chain[20]->transform().set_local_euler_angles({0, 30, 0});
       }},
      {"middle scaled",
       [&] {
         chain[33]->transform().set_local_scale({2, 2, 2});
       }},
      {"leaf moved",
       [&] {
         leaf.set_local_position({0, 1, 0});
       }},
      {"new parent above", [&] { chain[10]->SetParent(chain[2], false); }},
  };
  for (const Change& c : changes) {
    // Read again for each change, because the changes pile up on the same chain and are not
    // undone. The last one hangs level 10 under level 2, which takes levels 3 to 9 out of the
    // leaf's chain.
    const uint64_t before = leaf.chain_version();
    c.apply();
    EXPECT_NE(leaf.chain_version(), before) << c.what;
  }
}

TEST(MathHelpers, RotateTowardsMovesAtMostTheStepAndLands) {
  const Quat from = EulerToQuat({0, 0, 0});
  const Quat to = EulerToQuat({0, 90, 0});
  EXPECT_NEAR(AngleBetween(RotateTowards(from, to, 30), from), 30, 1e-2);
  // The step of 100 is more than the 90 that are left, so the turn ends on the target and does not
  // overshoot.
  EXPECT_LT(AngleBetween(RotateTowards(from, to, 100), to), 1e-3f);
  // Shortest arc: 350 -> 10 goes through 0, not 180.
  const Quat r = RotateTowards(EulerToQuat({0, 350, 0}), EulerToQuat({0, 10, 0}), 10);
  EXPECT_NEAR(QuatToEuler(r).y, 0.0f, 1e-2);
}

TEST(MathHelpers, ClampLerpMoveTowards) {
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_FLOAT_EQ(Clamp01(-1.0f), 0.0f);
  // The factor 2 is clamped to 1, which gives the end value 10 and not 20.
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
  // Only 0.1 is left, less than the step of 0.25, so the result is the target itself and not 1.15.
  EXPECT_FLOAT_EQ(MoveTowards(0.9f, 1.0f, 0.25f), 1.0f);
  // 10 - 350 = -340, and one full turn more gives 20, the short way round.
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(WrapDegrees(-90), 270);
}

}  // namespace
}  // namespace zv

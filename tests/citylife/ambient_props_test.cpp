/*
 * Checks a turning sign, a fountain that depends on the camera's distance, and cars that draw
 * their paint from a list. Each test builds its objects in the Load callback, keeps ObjectRefs to
 * them, moves time on with Run and reads the outcome from the components. Timed checks are made
 * just before and just after the moment a change is due, so both an early and a late change fail.
 */
#include "citylife/ambient_props.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "support/test_engine.h"

namespace zv::game {
namespace {

TEST(SpinnerTest, TurnsOnceEvery7Point2SecondsAndDropsItsTilt) {
  zv::testing::TestEngine w;
  ObjectRef sign;
  w.Load([&](Scene& s) {
    GameObject* o = s.CreateObject("sign");
    // Tilted about x and z on purpose, so the upright check below has something to prove.
    o->transform().set_euler_angles({20, 0, 10});
    o->AddComponent<Miss_check_rotate>();
    sign = o;
  });
  const Transform& t = sign.get()->transform();
  EXPECT_NEAR(glm::length(t.up() - Vec3(0, 1, 0)), 0, 1e-4) << "upright after the first frame";
  auto* spin = sign.get()->GetComponent<Miss_check_rotate>();
  // The sign may already have turned during loading, so later angles are measured from this one.
  // At 360 / 7.2 = 50 degrees a second, 3.6 s adds 180.
  const float first = spin->rotate_y;
  w.Run(3.6);
  EXPECT_NEAR(spin->rotate_y - first, 180, 0.05);
  // A dot product of -1 means the sign faces exactly backwards, which shows that the transform
  // really follows rotate_y.
  EXPECT_NEAR(glm::dot(t.forward(), EulerToQuat({0, first, 0}) * kVecForward), -1, 1e-4);
  w.Run(3.6);
  EXPECT_NEAR(spin->rotate_y - first, 360, 0.05) << "one full turn, not wrapped";
  EXPECT_NEAR(glm::dot(t.forward(), EulerToQuat({0, first, 0}) * kVecForward), 1, 1e-4);
}

TEST(FountainTest, RunsNearerThan52MetresCheckedEveryTwoSeconds) {
  struct Case {
    float distance;
    bool runs;
  };
  // The limit itself counts as too far: 52.0 must not run, while 51.9 must.
  for (const Case c : {Case{51.9f, true}, Case{52.0f, false}, Case{80, false}}) {
    SCOPED_TRACE(c.distance);
    // Both starting states are tried, so the result after the first check cannot simply be the
    // state the fountain began in.
    for (bool playing_at_start : {false, true}) {
      zv::testing::TestEngine w;
      ObjectRef water, camera;
      w.Load([&](Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        cam->transform().set_position({3, 20, 7});
        GameObject* o = s.CreateObject("fountain_water");
        o->transform().set_position({3, 20, 7 + c.distance});
        o->AddComponent<ParticleSystem>()->play_on_awake = playing_at_start;
        o->AddComponent<fountain_distance>()->main_camera = cam;
        water = o;
        camera = cam;
      });
      auto* fx = water.get()->GetComponent<ParticleSystem>();
      w.Run(1.9);
      EXPECT_EQ(fx->isPlaying(), playing_at_start) << "left as it was until the first check";
      w.Run(0.2);
      EXPECT_EQ(fx->isPlaying(), c.runs);
      // The camera walks away (or up close); the next check follows it.
      camera.get()->transform().set_position({3, 20, c.runs ? -60.0f : 7 + c.distance - 10});
      // For 51.9 the camera is now 118.9 m away, for the other cases 10 m. The clock reaches only
      // 3.9 s here, so the old state must hold until the check at 4 s.
      w.Run(1.8);
      EXPECT_EQ(fx->isPlaying(), c.runs);
      w.Run(0.3);
      EXPECT_EQ(fx->isPlaying(), !c.runs);
    }
  }
}

TEST(CarColourTest, PaintsOnlyItsOwnMaterialFromThePalette) {
  const std::vector<Color> palette = {{1, 0, 0, 1}, {0, 0.5f, 1, 1}, {0.2f, 0.8f, 0.2f, 1}};
  zv::testing::TestEngine w(7);
  std::vector<ObjectRef> cars;
  ObjectRef plain, bystander;
  const MaterialPtr shared = MakeMaterial("car_paint", {0.9f, 0.9f, 0.9f, 1});
  w.Load([&](Scene& s) {
    // All the bodies share one material, so a painter that changed it directly would recolour the
    // others too.
    auto body = [&](const char* name) {
      GameObject* o = s.CreateObject(name);
      o->AddComponent<MeshRenderer>()->shared_material = shared;
      return o;
    };
    for (int i = 0; i < 12; ++i) {
      GameObject* o = body("traffic_car");
      o->AddComponent<AIcar_randomcolor>()->car_colors = palette;
      cars.push_back(o);
    }
    plain = body("unpainted_car");
    // This painter is given no colours and must leave the shared material in place.
    plain.get()->AddComponent<AIcar_randomcolor>();
    bystander = body("parked_car");
  });
  std::vector<int> seen(palette.size(), 0);
  for (const ObjectRef& car : cars) {
    auto* paint = car.get()->GetComponent<AIcar_randomcolor>();
    ASSERT_EQ(paint->thisRenderer.get(), car.get()->GetComponent<MeshRenderer>());
    MeshRenderer* r = paint->thisRenderer.get();
    ASSERT_TRUE(r->has_instanced_material());
    const Color got = r->active_material()->color;
    const auto it = std::find(palette.begin(), palette.end(), got);
    ASSERT_NE(it, palette.end()) << "a colour from the list";
    ++seen[size_t(it - palette.begin())];
  }
  // Two colours are enough to rule out a fixed choice. With fair draws, twelve cars would all
  // match only about once in 177,000 runs.
  EXPECT_GE(std::count_if(seen.begin(), seen.end(), [](int n) { return n > 0; }), 2)
      << "drawn, not always the first";
  EXPECT_EQ(shared->color, (Color{0.9f, 0.9f, 0.9f, 1})) << "the shared material untouched";
  for (const ObjectRef& o : {plain, bystander}) {
    const MeshRenderer* r = o.get()->GetComponent<MeshRenderer>();
    EXPECT_FALSE(r->has_instanced_material()) << o.get()->name();
    EXPECT_EQ(r->active_material()->color, shared->color);
  }
}

}  // namespace
}  // namespace zv::game

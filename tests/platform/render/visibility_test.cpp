// Which renderers the cameras see, computed without a GPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace zv {
namespace {

struct VisibilityTest : ::testing::Test {
  void SetUp() override {
    graphics = t.engine.AddService<Graphics>(t.engine);
    cube = MeshBuilder("cube").Box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}).Build();
    material = MakeMaterial("m", {1, 1, 1, 1});
  }
  MeshRenderer* Add(Scene& s, const char* name, Vec3 at, int layer = 0) {
    GameObject* o = s.CreateObject(name);
    o->transform().set_position(at);
    o->set_layer(layer);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = cube;
    r->shared_material = material;
    return r;
  }
  testing::TestEngine t;
  Graphics* graphics = nullptr;
  MeshPtr cube;
  MaterialPtr material;
};

TEST_F(VisibilityTest, ACameraSeesWhatIsInFrontWithinReachAndItsLayers) {
  MeshRenderer *ahead, *behind, *far_away, *other_layer, *hidden, *culled_layer;
  t.Load([&](Scene& s) {
    auto* cam = s.CreateObject("cam")->AddComponent<Camera>();
    cam->far_clip = 1000;
    cam->culling_mask = ~(1u << 5);
    cam->layer_cull_distances[3] = 50;
    ahead = Add(s, "ahead", {0, 0, 20});
    behind = Add(s, "behind", {0, 0, -20});
    far_away = Add(s, "far", {0, 0, 900});  // past the low preset's draw distance
    other_layer = Add(s, "masked", {0, 0, 20}, 5);
    culled_layer = Add(s, "layer3", {0, 0, 80}, 3);
    hidden = Add(s, "hidden", {0, 0, 20});
    hidden->gameObject()->SetActive(false);
  });
  EXPECT_TRUE(ahead->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(far_away->isVisible());
  EXPECT_FALSE(other_layer->isVisible());
  EXPECT_FALSE(culled_layer->isVisible());
  EXPECT_FALSE(hidden->isVisible());
}

// Static renderers sit in a grid of cells: a turning camera must find the same ones a test of
// every renderer would, large ones and destroyed ones included.
TEST_F(VisibilityTest, StaticRenderersInTheGridAreSeenExactlyWhenInView) {
  std::vector<MeshRenderer*> statics;
  MeshRenderer* big = nullptr;
  GameObject* cam = nullptr;
  t.Load([&](Scene& s) {
    cam = s.CreateObject("cam");
    cam->AddComponent<Camera>()->far_clip = 1000;
    for (int x = -6; x <= 6; ++x) {
      for (int z = -6; z <= 6; ++z) {
        MeshRenderer* r = Add(s, "block", {x * 37.0f, 0, z * 37.0f});
        r->is_static = true;
        statics.push_back(r);
      }
    }
    big = Add(s, "ground", {0, -1, -150});
    big->gameObject()->transform().set_local_scale({400, 1, 10});
    big->is_static = true;
  });
  auto ahead_of = [&](const MeshRenderer* r, float yaw) {
    const Vec3 p = r->gameObject()->transform().position();
    const Vec3 forward = EulerToQuat({0, yaw, 0}) * kVecForward;
    return glm::dot(p, forward) > 5 && glm::length(p) < 200;  // well inside a 60-degree view
  };
  auto behind = [&](const MeshRenderer* r, float yaw) {
    const Vec3 forward = EulerToQuat({0, yaw, 0}) * kVecForward;
    return glm::dot(r->gameObject()->transform().position(), forward) < -5;
  };
  // The grid's cull and the question asked of one renderer must agree.
  std::vector<MeshRenderer*> culled;
  auto culled_by_grid = [&](MeshRenderer* r) {
    return std::find(culled.begin(), culled.end(), r) != culled.end();
  };
  for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
    cam->transform().set_euler_angles({0, yaw, 0});
    t.Step();
    culled.clear();
    graphics->Cull(*cam->GetComponent<Camera>(), culled);
    int seen = 0;
    for (MeshRenderer* r : statics) {
      EXPECT_EQ(culled_by_grid(r), r->isVisible());
      if (r->gameObject()->transform().position() == Vec3(0)) continue;  // under the camera
      const Vec3 p = r->gameObject()->transform().position();
      const Vec3 forward = EulerToQuat({0, yaw, 0}) * kVecForward;
      const Vec3 right = EulerToQuat({0, yaw, 0}) * kVecRight;
      if (ahead_of(r, yaw) && std::abs(glm::dot(p, right)) < glm::dot(p, forward) * 0.3f) {
        EXPECT_TRUE(r->isVisible()) << p.x << " " << p.z;
      }
      if (behind(r, yaw)) {
        EXPECT_FALSE(r->isVisible()) << p.x << " " << p.z;
      }
      seen += r->isVisible();
    }
    EXPECT_GT(seen, 5);
    // Larger than a cell, it is kept on its own list and still found.
    if (yaw == 180.0f) {
      EXPECT_TRUE(big->isVisible());
      EXPECT_TRUE(culled_by_grid(big));
    }
  }
  // Destroyed ones leave; the rest are still found.
  cam->transform().set_euler_angles({0, 0, 0});
  for (size_t i = 0; i < statics.size(); i += 2) t.scene().Destroy(statics[i]->gameObject());
  t.Step();
  t.Step();
  EXPECT_EQ(graphics->renderer_count(), statics.size() / 2 + 1);
  int seen = 0;
  for (size_t i = 1; i < statics.size(); i += 2) seen += statics[i]->isVisible();
  EXPECT_GT(seen, 2);
}

TEST_F(VisibilityTest, VisibilityFollowsTheCameraAndAnyCameraCounts) {
  MeshRenderer* r = nullptr;
  GameObject* cam = nullptr;
  t.Load([&](Scene& s) {
    cam = s.CreateObject("cam");
    cam->AddComponent<Camera>();
    r = Add(s, "box", {0, 0, 20});
  });
  ASSERT_TRUE(r->isVisible());
  cam->transform().set_euler_angles({0, 180, 0});
  t.Step();
  EXPECT_FALSE(r->isVisible());
  GameObject* second = t.scene().CreateObject("second");
  second->AddComponent<Camera>();
  t.Step();
  EXPECT_TRUE(r->isVisible());
  cam->GetComponent<Camera>()->set_enabled(false);
  second->SetActive(false);
  t.Step();
  EXPECT_FALSE(r->isVisible());
}

// A moving renderer keeps its world place until something on its chain moves: a move of any
// object above it must show.
TEST_F(VisibilityTest, AMovingRendererFollowsEveryMoveAboveIt) {
  MeshRenderer* r = nullptr;
  GameObject *top = nullptr, *middle = nullptr;
  t.Load([&](Scene& s) {
    s.CreateObject("cam")->AddComponent<Camera>();
    top = s.CreateObject("top");
    middle = s.CreateObject("middle", top);
    r = Add(s, "box", {0, 0, 20});
    r->gameObject()->SetParent(middle);
  });
  ASSERT_TRUE(r->isVisible());
  EXPECT_NEAR(r->WorldSphere().z, 20, 1e-3f);
  top->transform().set_position({0, 0, -60});  // behind the camera
  EXPECT_NEAR(r->WorldSphere().z, -40, 1e-3f);
  t.Step();
  EXPECT_FALSE(r->isVisible());
  middle->transform().set_local_position({0, 0, 60});
  EXPECT_NEAR(r->WorldSphere().z, 20, 1e-3f);
  t.Step();
  EXPECT_TRUE(r->isVisible());
  middle->SetParent(nullptr, false);  // keeps its local place: now at the origin's offset
  EXPECT_NEAR(r->WorldSphere().z, 80, 1e-3f);
}

TEST_F(VisibilityTest, OrthographicCameraSeesOnlyItsBox) {
  MeshRenderer *inside, *outside;
  t.Load([&](Scene& s) {
    GameObject* o = s.CreateObject("map_cam");
    o->transform().set_position({0, 30, 0});
    o->transform().set_euler_angles({90, 0, 0});
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographic_size = 10;
    cam->far_clip = 60;
    inside = Add(s, "in", {5, 0, 5});
    outside = Add(s, "out", {0, 0, 40});
  });
  EXPECT_TRUE(inside->isVisible());
  EXPECT_FALSE(outside->isVisible());
}

TEST_F(VisibilityTest, QualityLevelsAreClampedAndDiffer) {
  graphics->SetQualityLevel(0);
  EXPECT_EQ(graphics->quality_level(), 1);
  graphics->SetQualityLevel(9);
  EXPECT_EQ(graphics->quality_level(), 3);
  EXPECT_GT(QualityPresetFor(3).draw_distance, QualityPresetFor(1).draw_distance);
  EXPECT_EQ(QualityPresetFor(1).shadow_map_size, 0);
  EXPECT_GT(QualityPresetFor(3).shadow_map_size, 0);
  EXPECT_LT(QualityPresetFor(1).resolution_scale, QualityPresetFor(3).resolution_scale);
}

// The scene is drawn within each preset's pixel budget whatever the window's size, so a
// phone-sized window costs what a smaller one does, while a small one keeps its scale.
TEST_F(VisibilityTest, RenderScaleKeepsEachPresetWithinItsPixelBudget) {
  struct Case {
    int level, w, h;
  };
  for (const Case c : {Case{1, 1280, 720}, Case{1, 2400, 1080}, Case{2, 2400, 1080},
                       Case{3, 2400, 1080}, Case{3, 1280, 720}, Case{1, 640, 360}}) {
    const QualityPreset& q = QualityPresetFor(c.level);
    const float scale = RenderScale(q, c.w, c.h);
    const double drawn = (c.w * scale) * (c.h * scale);
    EXPECT_LE(scale, q.resolution_scale) << c.level << " " << c.w << "x" << c.h;
    EXPECT_LE(drawn, q.max_render_pixels * 1.001) << c.level << " " << c.w << "x" << c.h;
    // Either the preset's own scale or the whole budget is used, nothing less.
    EXPECT_TRUE(scale == q.resolution_scale || drawn > q.max_render_pixels * 0.99)
        << c.level << " " << c.w << "x" << c.h;
  }
  EXPECT_NEAR(1280 * RenderScale(QualityPresetFor(1), 1280, 720), 854, 1);
  EXPECT_LT(RenderScale(QualityPresetFor(1), 2400, 1080), 0.5f);
}

// Hidden renderers cost the cameras nothing: they leave the service and come back, static
// ones into the grid, when shown, whether their own object, a parent or the flag hid them.
// Shown again they are no newcomers, so the drawer has nothing new to prepare for them.
TEST_F(VisibilityTest, HiddenRenderersLeaveTheServiceAndComeBackWhenShown) {
  MeshRenderer *moving = nullptr, *fixed = nullptr;
  GameObject* parent = nullptr;
  t.Load([&](Scene& s) {
    s.CreateObject("cam")->AddComponent<Camera>();
    parent = s.CreateObject("parent");
    moving = Add(s, "moving", {0, 0, 20});
    fixed = Add(s, "fixed", {2, 0, 20});
    fixed->is_static = true;
    moving->gameObject()->SetParent(parent);
  });
  ASSERT_EQ(graphics->renderer_count(), 2u);
  ASSERT_TRUE(moving->isVisible() && fixed->isVisible());
  const uint64_t joined = graphics->renderer_joins();
  parent->SetActive(false);
  fixed->set_enabled(false);
  t.Step();
  EXPECT_EQ(graphics->renderer_count(), 0u);
  EXPECT_FALSE(moving->isVisible() || fixed->isVisible());
  parent->SetActive(true);
  fixed->set_enabled(true);
  t.Step();
  EXPECT_EQ(graphics->renderer_count(), 2u);
  EXPECT_TRUE(moving->isVisible() && fixed->isVisible());
  EXPECT_EQ(graphics->renderer_joins(), joined);
  // Created under a hidden parent: joins only once shown.
  parent->SetActive(false);
  MeshRenderer* late = Add(t.scene(), "late", {-2, 0, 20});
  late->gameObject()->SetParent(parent);
  t.Step();
  EXPECT_EQ(graphics->renderer_count(), 1u);
  parent->SetActive(true);
  t.Step();
  EXPECT_EQ(graphics->renderer_count(), 3u);
  EXPECT_TRUE(late->isVisible());
  EXPECT_EQ(graphics->renderer_joins(), joined + 1);
}

TEST_F(VisibilityTest, DestroyedRenderersLeaveTheService) {
  t.Load([&](Scene& s) { Add(s, "box", {0, 0, 5}); });
  ASSERT_EQ(graphics->renderer_count(), 1u);
  t.scene().Destroy(t.scene().Find("box"));
  t.Step();
  EXPECT_EQ(graphics->renderer_count(), 0u);
}

}  // namespace
}  // namespace zv

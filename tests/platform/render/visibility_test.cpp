// Which renderers the cameras see, computed without a GPU.
#include <gtest/gtest.h>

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

TEST_F(VisibilityTest, DestroyedRenderersLeaveTheService) {
  t.Load([&](Scene& s) { Add(s, "box", {0, 0, 5}); });
  ASSERT_EQ(graphics->renderers().size(), 1u);
  t.scene().Destroy(t.scene().Find("box"));
  t.Step();
  EXPECT_TRUE(graphics->renderers().empty());
}

}  // namespace
}  // namespace zv

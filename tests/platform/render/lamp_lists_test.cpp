// Which point lamps light which renderer: only those whose range reaches it, among the lamps
// near the eye and in view, nearest the eye first; worked out without a GPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace zv {
namespace {

struct LampListsTest : ::testing::Test {
  void SetUp() override {
    graphics = t.engine.AddService<Graphics>(t.engine);
    cube = MeshBuilder("cube").Box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}).Build();
    material = MakeMaterial("m", {1, 1, 1, 1});
  }
  MeshRenderer* Add(Scene& s, Vec3 at, bool is_static) {
    GameObject* o = s.CreateObject("box");
    o->transform().set_position(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = cube;
    r->shared_material = material;
    r->is_static = is_static;
    return r;
  }
  Light* Lamp(Scene& s, Vec3 at, float range) {
    GameObject* o = s.CreateObject("lamp");
    o->transform().set_position(at);
    auto* l = o->AddComponent<Light>();
    l->type = Light::Type::kPoint;
    l->range = range;
    return l;
  }
  // The lamps lighting `r` this frame.
  std::vector<const Light*> LampsOn(MeshRenderer* r) {
    std::vector<const Light*> out;
    for (uint8_t i : graphics->LampsOf(*r)) out.push_back(graphics->frame_lamps()[i]);
    return out;
  }
  void Gather() { graphics->GatherLamps(*camera, 100); }
  testing::TestEngine t;
  Graphics* graphics = nullptr;
  Camera* camera = nullptr;
  MeshPtr cube;
  MaterialPtr material;
};

TEST_F(LampListsTest, EachRendererGetsOnlyTheLampsThatReachIt) {
  struct Case {
    const char* what;
    Vec3 box;
    bool is_static;
    int lamps;  // how many of the three lamps below light it
  };
  // Lamps at z=20 (range 3), z=27 (range 6) and z=300 (range 50: past the reach of 100 m).
  const Case cases[] = {
      {"a static box beside the first lamp", {1, 0, 20}, true, 1},
      {"a moving box beside the first lamp", {1, 0, 20}, false, 1},
      {"a static box between the first two, in both ranges", {0, 0, 22.5f}, true, 2},
      {"a static box far from every lamp", {40, 0, 60}, true, 0},
      {"a moving box far from every lamp", {-40, 0, 60}, false, 0},
      {"a static box next to the lamp beyond the reach", {0, 0, 300}, true, 0},
  };
  std::vector<MeshRenderer*> boxes;
  Light *first = nullptr, *second = nullptr;
  t.Load([&](Scene& s) {
    camera = s.CreateObject("cam")->AddComponent<Camera>();
    camera->far_clip = 1000;
    first = Lamp(s, {0, 2, 20}, 3);
    second = Lamp(s, {0, 2, 27}, 6);
    Lamp(s, {0, 2, 300}, 50);
    for (const Case& c : cases) boxes.push_back(Add(s, c.box, c.is_static));
  });
  Gather();
  for (size_t i = 0; i < boxes.size(); ++i) {
    const std::vector<const Light*> lit = LampsOn(boxes[i]);
    EXPECT_EQ(static_cast<int>(lit.size()), cases[i].lamps) << cases[i].what;
    if (cases[i].lamps == 2) {
      EXPECT_EQ(lit[0], first) << "nearest the eye first";
      EXPECT_EQ(lit[1], second);
    }
  }
  // A lamp that moves onto a box lights it from the next frame; one switched off, nothing.
  first->gameObject()->transform().set_position({40, 2, 60});
  second->set_enabled(false);
  Gather();
  EXPECT_EQ(LampsOn(boxes[3]), std::vector<const Light*>{first});
  EXPECT_TRUE(LampsOn(boxes[0]).empty());
  EXPECT_TRUE(LampsOn(boxes[2]).empty());
}

TEST_F(LampListsTest, LampsBehindTheViewAndPastTheCapLightNothing) {
  MeshRenderer *ahead = nullptr, *behind = nullptr;
  std::vector<Light*> crowd;
  t.Load([&](Scene& s) {
    camera = s.CreateObject("cam")->AddComponent<Camera>();
    camera->far_clip = 1000;
    ahead = Add(s, {0, 0, 50}, true);
    ahead->gameObject()->transform().set_local_scale({200, 1, 1});
    behind = Add(s, {0, 0, -20}, true);
    Lamp(s, {0, 1, -20}, 4);  // on the box behind the camera: out of view
    // More lamps on the wide box than one renderer takes; the nearest to the eye win.
    for (int i = 0; i < 10; ++i) crowd.push_back(Lamp(s, {i * 8.0f, 1, 50}, 3));
  });
  Gather();
  EXPECT_TRUE(LampsOn(behind).empty());
  const std::vector<const Light*> lit = LampsOn(ahead);
  ASSERT_EQ(lit.size(), static_cast<size_t>(MeshRenderer::kMaxObjectLamps));
  for (size_t i = 0; i < lit.size(); ++i) EXPECT_EQ(lit[i], crowd[i]);
  EXPECT_LE(graphics->frame_lamps().size(), static_cast<size_t>(Graphics::kMaxFrameLamps));
}

}  // namespace
}  // namespace zv

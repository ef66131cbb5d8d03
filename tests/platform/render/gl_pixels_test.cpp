// What the GL renderer puts on screen, read back from an off-screen SDL window (software GL,
// no display needed): the sky fills only what nothing covers, and a lamp lights only what
// its range reaches; and what first comes into view makes nothing on the heap in that frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/graphics.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"
// Counts this program's operator new, for the frame that must make nothing.
#include "../bench/support/counting_new.h"

namespace zv {
namespace {

constexpr int kW = 160, kH = 90;

// Run at every quality preset: each draws through another path (scaled, direct with shadows,
// multisampled with shadows), and the first frame of each is the one drawn here.
struct GlPixelsTest : ::testing::TestWithParam<int> {
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) GTEST_SKIP() << "no GL context: " << SDL_GetError();
    renderer = std::make_unique<GlRenderer>(t.log);
    ASSERT_TRUE(renderer->Init([](const char* n) { return SDL_GL_GetProcAddress(n); }));
    DeviceInfo& d = t.engine.mutable_device();
    d.headless = false;
    d.screen_width = kW;
    d.screen_height = kH;
    graphics = t.engine.AddService<Graphics>(t.engine);
    graphics->SetQualityLevel(GetParam());
    cube = MeshBuilder("cube").Box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}).Build();
  }
  void TearDown() override {
    renderer.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  MeshRenderer* Box(Scene& s, Vec3 at, Vec3 size, Color c, float emission) {
    GameObject* o = s.CreateObject("box");
    o->transform().set_position(at);
    o->transform().set_local_scale(size);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = cube;
    r->shared_material = MakeMaterial("m", c, Material::Blend::kOpaque, emission);
    r->is_static = true;
    r->cast_shadows = false;
    return r;
  }
  // Draws a frame and returns its RGBA pixels, top row first.
  std::vector<uint8_t> Draw() {
    t.Step();
    renderer->RenderFrame(*graphics, kW, kH, 1.0f / 60);
    std::vector<uint8_t> rgba;
    renderer->ReadPixels(kW, kH, rgba);
    return rgba;
  }
  static const uint8_t* At(const std::vector<uint8_t>& rgba, int x, int y) {
    return &rgba[(static_cast<size_t>(y) * kW + x) * 4];
  }
  testing::TestEngine t;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlRenderer> renderer;
  Graphics* graphics = nullptr;
  MeshPtr cube;
};

TEST_P(GlPixelsTest, TheSkyFillsOnlyWhatNothingCovers) {
  t.Load([&](Scene& s) {
    auto* cam = s.CreateObject("cam")->AddComponent<Camera>();
    cam->far_clip = 1000;
    // An unlit red wall across the lower half of the view, 10 m ahead.
    Box(s, {0, -3, 10}, {40, 6, 1}, {1, 0, 0, 1}, 1);
  });
  graphics->settings().fog_color = {0, 0, 0, 1};  // the colour cleared to
  graphics->settings().sky_zenith = {0, 0, 1, 1};
  graphics->settings().sky_horizon = {0, 0, 1, 1};
  const std::vector<uint8_t> px = Draw();
  for (int x : {5, kW / 2, kW - 5}) {
    const uint8_t* wall = At(px, x, kH - 5);
    EXPECT_GT(wall[0], 240) << "the wall stays red at x " << x;
    EXPECT_LT(wall[2], 15) << "no sky over the wall at x " << x;
    const uint8_t* sky = At(px, x, 5);
    EXPECT_GT(sky[2], 200) << "sky above the wall at x " << x;
    EXPECT_LT(sky[0], 15);
  }
}

TEST_P(GlPixelsTest, ALampLightsWhatItReachesAndNothingElse) {
  t.Load([&](Scene& s) {
    auto* cam = s.CreateObject("cam")->AddComponent<Camera>();
    cam->far_clip = 1000;
    cam->transform().set_position({0, 0, 0});
    // Two grey walls side by side; the lamp stands before the left one, within its range of
    // it and out of range of the right one.
    Box(s, {-3, 0, 12}, {4, 4, 1}, {0.5f, 0.5f, 0.5f, 1}, 0);
    Box(s, {3, 0, 12}, {4, 4, 1}, {0.5f, 0.5f, 0.5f, 1}, 0);
    GameObject* o = s.CreateObject("lamp");
    o->transform().set_position({-3, 0, 10.5f});
    auto* l = o->AddComponent<Light>();
    l->type = Light::Type::kPoint;
    l->color = {1, 0.2f, 0.2f, 1};
    l->intensity = 2;
    l->range = 3;
  });
  const std::vector<uint8_t> px = Draw();
  // The walls' centres on screen: a quarter of the width in from either side, mid height.
  const uint8_t* left = At(px, kW / 2 - 27, kH / 2);
  const uint8_t* right = At(px, kW / 2 + 27, kH / 2);
  EXPECT_GT(left[0], right[0] + 40) << "the lamp reddens the wall it reaches";
  EXPECT_NEAR(right[0], right[1], 4) << "and leaves the other one grey";
}

TEST_P(GlPixelsTest, ThingsComingIntoViewMakeNothingInThatFrame) {
  Camera* cam = nullptr;
  t.Load([&](Scene& s) {
    cam = s.CreateObject("cam")->AddComponent<Camera>();
    cam->far_clip = 1000;
    // One in view from the start, so the driver has made its programs before the turn.
    Box(s, {0, 0, 12}, {1, 1, 1}, {1, 0, 0, 1}, 1);
    // Behind the camera, each with a mesh of its own: none has been drawn when it turns.
    for (int i = 0; i < 40; ++i) {
      const float x = -4.0f + static_cast<float>(i % 8), y = -2.0f + static_cast<float>(i / 8);
      MeshRenderer* r = Box(s, {x, y, -12}, {1, 1, 1}, {1, 0, 0, 1}, 1);
      r->mesh =
          MeshBuilder("box " + std::to_string(i)).Box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}).Build();
    }
  });
  graphics->settings().fog_color = {0, 0, 0, 1};
  Draw();
  Draw();
  const int calls_facing_away = renderer->stats().draw_calls;
  cam->transform().set_euler_angles({0, 180, 0});
  t.Step();
  const long before = bench::Allocations();
  renderer->RenderFrame(*graphics, kW, kH, 1.0f / 60);
  EXPECT_EQ(bench::Allocations() - before, 0)
      << "heap allocations in the frame they came into view";
  EXPECT_GE(renderer->stats().draw_calls, calls_facing_away + 1) << "and they were drawn";
  std::vector<uint8_t> px;
  renderer->ReadPixels(kW, kH, px);
  const uint8_t* middle = At(px, kW / 2, kH / 2);
  EXPECT_GT(middle[0], middle[2] + 100) << "a red box in the middle of the view";
}

INSTANTIATE_TEST_SUITE_P(Presets, GlPixelsTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace zv

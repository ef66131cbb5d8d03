// Shared and per-renderer materials, and particle systems' state.
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/render/graphics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "support/test_engine.h"

namespace zv {
namespace {

TEST(MaterialTest, ASharedMaterialChangesEveryRendererAndAnInstanceOnlyItsOwn) {
  testing::TestEngine t;
  auto shared = MakeMaterial("paint", {1, 0, 0, 1});
  MeshRenderer *a, *b;
  t.Load([&](Scene& s) {
    a = s.CreateObject("a")->AddComponent<MeshRenderer>();
    b = s.CreateObject("b")->AddComponent<MeshRenderer>();
    a->shared_material = b->shared_material = shared;
  });
  // Both renderers hold the same material object, so a write to it shows on each without assigning
  // it again.
  shared->color = {0, 0, 1, 1};
  EXPECT_EQ(a->active_material()->color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(b->active_material()->color, (Color{0, 0, 1, 1}));
  // Calling material() gives this renderer its own copy, name included. From then on writes to the
  // shared one no longer reach it, as the later white shows.
  a->material().color = {0, 1, 0, 1};
  EXPECT_TRUE(a->has_instanced_material());
  EXPECT_EQ(a->active_material()->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(b->active_material()->color, (Color{0, 0, 1, 1}));
  shared->color = {1, 1, 1, 1};
  EXPECT_EQ(a->active_material()->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(a->active_material()->name, "paint");
}

// Either cause is enough alone: alpha below 1 with the default blend, or additive blending at full
// alpha.
TEST(MaterialTest, AlphaOrBlendMakesAMaterialTransparent) {
  EXPECT_FALSE(MakeMaterial("a", {1, 1, 1, 1})->transparent());
  EXPECT_TRUE(MakeMaterial("b", {1, 1, 1, 0.5f})->transparent());
  EXPECT_TRUE(MakeMaterial("c", {1, 1, 1, 1}, Material::Blend::kAdditive)->transparent());
}

TEST(ParticleTest, PlayStopAndEmissionWithinThePool) {
  testing::TestEngine t;
  ParticleSystem* p = nullptr;
  t.Load([&](Scene& s) {
    p = s.CreateObject("smoke")->AddComponent<ParticleSystem>();
    p->play_on_awake = false;
    p->ApplyStyle(ParticleSystem::Style::kFlame);
    // Set after ApplyStyle, so that the style can't replace the numbers the test counts on.
    p->max_particles = 10;
    p->rate = 100;
  });
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  EXPECT_TRUE(p->isPlaying());
  uint32_t seed = 1;
  p->Simulate(0.05f, seed);
  // 100 per second for 0.05 s gives 5 particles.
  EXPECT_EQ(p->particles().size(), 5u);
  p->Simulate(0.2f, seed);
  // Another 0.2 s would add 20, but the pool stops at 10.
  EXPECT_EQ(p->particles().size(), 10u);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  // Stopping only ends emission; these 2 s let the particles already out live to their end.
  for (int i = 0; i < 20; ++i) p->Simulate(0.1f, seed);
  EXPECT_FALSE(p->has_live_particles());
}

}  // namespace
}  // namespace zv

// The city's presentation as built for the game: its fade-in, the garage panels fitted to a
// long screen, the cameras' layer distances (small things stop being drawn near, buildings
// far) and the garage view turned by a swipe only while the garage is open.
#include <gtest/gtest.h>

#include "flow/garage_camera_rotate.h"
#include "flow/layer_distance.h"
#include "flow/ui_ratio_size.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_elements.h"
#include "scenes/city/city_cull_layers.h"
#include "scenes/city_test_support.h"

namespace zv {
namespace {

DeviceInfo Screen(int w, int h) {
  DeviceInfo d;
  d.screen_width = w;
  d.screen_height = h;
  return d;
}

TEST(CityPresentationTest, TheCityFadesInFromBlackOverEverything) {
  testing::TestEngine t;
  testing::LoadCity(t);
  GameObject* fade = t.scene().Find("blackout_display");
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->GetComponent<UiImage>()->color.a, 1.0f);
  EXPECT_FALSE(fade->GetComponent<UiImage>()->raycast_target);  // never takes a finger
  t.Run(2.1);
  EXPECT_EQ(t.scene().Find("blackout_display"), nullptr);
}

TEST(CityPresentationTest, ALongScreenShrinksTheGaragePanelsAndMovesThePrompt) {
  testing::TestEngine t(1, Screen(2340, 1080));
  testing::LoadCity(t);
  auto* fit = t.scene().Find("ui_ratio_size")->GetComponent<game::UI_ratio_size>();
  EXPECT_EQ(fit->ratio_type, 2);
  EXPECT_EQ(t.scene().Find("ui_upgradepanel")->transform().local_scale(), Vec3(0.75f, 0.75f, 1));
  EXPECT_EQ(t.scene().Find("ui_mainpanel")->transform().local_scale(), Vec3(0.8f, 0.75f, 1));
  EXPECT_EQ(t.scene().Find("ui_tuningpanel")->transform().local_scale(), Vec3(1, 0.8f, 1));
  EXPECT_EQ(t.scene().Find("UI_game_prompt")->transform().local_position(), Vec3(-65, -36, 0));
}

TEST(CityPresentationTest, SmallThingsStopBeingDrawnNearAndBuildingsFar) {
  testing::TestEngine t;
  testing::LoadCity(t, false);
  const std::vector<ObjectRef> built(t.scene().objects().begin(), t.scene().objects().end());
  t.Step();
  GameObject* cam = t.scene().Find("Main Camera");
  auto* camera = cam->GetComponent<Camera>();
  ASSERT_NE(cam->GetComponent<game::Layer_Distance>(), nullptr);
  const auto distances = city::CullLayerDistances();
  int small = 0, large = 0;
  for (const ObjectRef& ref : built) {
    GameObject* o = ref.get();
    if (!o) continue;
    auto* r = o->GetComponent<MeshRenderer>();
    if (!r || !r->mesh || o->layer() == 5 || o->GetComponentInParent<RigidBody>()) continue;
    const float radius = r->WorldSphere().w;
    const float drawn_to = camera->CullDistance(o->layer(), 1e6f);
    if (radius < 0.8f) {
      EXPECT_LE(drawn_to, 70) << o->Path();
      ++small;
    }
    if (radius > 30) {
      EXPECT_EQ(drawn_to, camera->far_clip) << o->Path();
      ++large;
    }
  }
  EXPECT_GT(small, 10);
  EXPECT_GT(large, 0);
  EXPECT_EQ(distances[16], 70);
  // Coins spawned later are sorted too.
  t.Run(1.0);
  int coins = 0;
  for (GameObject* o : t.scene().FindAll("moneymodel")) {
    EXPECT_EQ(o->layer(), city::kCullClasses[0].layer);
    ++coins;
  }
  EXPECT_GT(coins, 0);
}

TEST(CityPresentationTest, TheGarageViewTurnsOnlyWhileTheGarageIsOpen) {
  testing::TestEngine t;
  testing::LoadCity(t);
  GameObject* pivot = t.scene().Find("garage_camera_pivot");
  ASSERT_NE(pivot, nullptr);
  ASSERT_NE(pivot->GetComponent<game::GarageCameraRotate>(), nullptr);
  EXPECT_FALSE(pivot->activeInHierarchy());
  EXPECT_EQ(t.scene().Find("garage_camera")->parent(), pivot);
  auto* enter = t.scene().Find("button_garage_enter")->GetComponent<UiButton>();
  ASSERT_TRUE(enter->Click());
  t.Step();
  EXPECT_TRUE(pivot->activeInHierarchy());
  EXPECT_TRUE(t.scene().Find("garage_camera")->activeInHierarchy());
}

// An old or edited store may hold a name the name field could never make: the agent and the
// sellers still greet safely, and the store keeps what it had.
TEST(CityPresentationTest, ADamagedStoredNameIsGreetedSafelyAndLeftAsItWas) {
  testing::TestEngine t;
  const std::string damaged = "Zo\xff\xfe" + std::string(3000, 'y');
  t.store.SetString("playername_save", damaged);
  t.store.SetInt("sexual_character", 2);
  t.store.SetFloat("language", 0);
  testing::LoadCity(t);
  const std::string greeting =
      t.scene().Find("ui_house_agent/UI_dealer_dialog/text_dialog")->GetComponent<UiText>()->text;
  EXPECT_EQ(greeting.rfind("Hello beauty Zo\xEF\xBF\xBD\xEF\xBF\xBD" + std::string(12, 'y') +
                               "...! I haven't seen you",
                           0),
            0u)
      << greeting;
  EXPECT_LT(greeting.size(), 200u);
  EXPECT_EQ(t.store.GetString("playername_save"), damaged);
}

}  // namespace
}  // namespace zv

// The presentation components: the boot logo's events, the fade-in after a load, fitting
// panels to the screen's aspect ratio, per-layer cull distances and the garage swipe.
#include <gtest/gtest.h>

#include <functional>

#include "flow/blackout_display.h"
#include "flow/garage_camera_rotate.h"
#include "flow/layer_distance.h"
#include "flow/logotip_load.h"
#include "flow/ui_ratio_size.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace zv::game {
namespace {

// Only the size is set; the other fields keep their defaults. The engine takes this at
// construction, which is why the tests below build a new engine for each screen.
DeviceInfo Screen(int w, int h) {
  DeviceInfo d;
  d.screen_width = w;
  d.screen_height = h;
  return d;
}

TEST(LogotipLoadTest, ShowsTheLabelLoadsTheSceneItIsGivenAndRemovesTheLogo) {
  testing::TestEngine t;
  t.engine.RegisterScene(1, [](Scene& s) { s.CreateObject("menu_stand_in"); });
  LogotipLoad* logo = nullptr;
  t.Load([&](Scene& s) {
    GameObject* label = s.CreateObject("text_load");
    // Hidden on purpose, so that finding it active after the load shows that the logo's component
    // switched it on.
    label->SetActive(false);
    logo = s.CreateObject("logo")->AddComponent<LogotipLoad>();
    logo->text_load = label;
  });
  EXPECT_TRUE(t.scene().Find("text_load")->activeSelf());
  // The events are called by name. This one removes the logo by the next step and loads nothing,
  // so the scene number stays 0.
  ASSERT_TRUE(logo->Call("DeleteObject_event"));
  t.Step();
  EXPECT_EQ(t.scene().Find("logo"), nullptr);
  EXPECT_EQ(t.scene().number(), 0);

  // The first logo is gone, so a second one is needed to try the other event. Its text_load is
  // left unset, so the component also has to start without a label.
  t.Load([&](Scene& s) { logo = s.CreateObject("logo")->AddComponent<LogotipLoad>(); });
  ASSERT_TRUE(logo->Call("LoadScene_event", "1"));
  EXPECT_EQ(t.scene().number(), 0);  // at the end of the frame
  t.Step();
  EXPECT_EQ(t.scene().number(), 1);
  EXPECT_NE(t.scene().Find("menu_stand_in"), nullptr);
}

TEST(BlackoutDisplayTest, HoldsATenthOfASecondThenClearsAndIsGoneAfterTwoSeconds) {
  testing::TestEngine t;
  UiImage* image = nullptr;
  t.Load([&](Scene& s) {
    GameObject* o = s.CreateObject("blackout_display");
    image = o->AddComponent<UiImage>();
    image->color = {0, 0, 0, 1};
    o->AddComponent<blackout_display>();
  });
  // 0.08 s is still inside the 0.1 s hold, so the alpha has to be exactly 1.
  t.Run(0.08);
  EXPECT_EQ(image->color.a, 1.0f);
  t.Run(0.92);  // one second in: 0.9 s of fading at 0.6 a second
  // 1 - 0.6 * 0.9 = 0.46. The tolerance of 0.02 equals about 0.03 s of fading, room for whole
  // frames not ending exactly on the hold's limit.
  EXPECT_NEAR(image->color.a, 1 - 0.6f * 0.9f, 0.02f);
  EXPECT_EQ(image->color.r, 0.0f);
  t.Run(0.85);
  EXPECT_EQ(image->color.a, 0.0f);  // clear after about 1.77 s, never below 0
  // At 1.85 s the image is already clear but the object must still exist: its removal goes by the
  // two-second mark, not by the alpha reaching 0. The next 0.2 s passes that mark, at 2.05 s.
  ASSERT_NE(t.scene().Find("blackout_display"), nullptr);
  t.Run(0.2);
  EXPECT_EQ(t.scene().Find("blackout_display"), nullptr);
}

// What a fitting test looks at after the load. The scene owns the objects, so the pointers are
// good only while the engine that built them lives. The order of panels matches the order of
// Case::scales below.
struct CityPanels {
  UI_ratio_size* fit;
  GameObject* panels[6];
  GameObject* prompt;
};

// Builds the garage panels and the prompt and lets the fitting component start. The six panels are
// handed to it, but the prompt is not: the component has to find it by itself, which the test
// checks through UIgamePromt.
CityPanels BuildCityPanels(testing::TestEngine& t) {
  CityPanels p{};
  t.Load([&](Scene& s) {
    const char* names[6] = {"upgrades", "features", "buttons", "down", "shop", "settings"};
    for (int i = 0; i < 6; ++i) p.panels[i] = s.CreateObject(names[i]);
    GameObject* parent = s.CreateObject("Canvas");
    p.prompt = s.CreateObject("UI_game_prompt", parent);
    // A place off the origin, so that a prompt moved to {0, 0, 0} can be told from one that was
    // left alone.
    p.prompt->transform().set_local_position({5, 6, 0});
    p.fit = s.CreateObject("ui_fitting")->AddComponent<UI_ratio_size>();
    p.fit->Panel_upgrade_elements = p.panels[0];
    p.fit->Panel_left_feature = p.panels[1];
    p.fit->Panel_buttons_group = p.panels[2];
    p.fit->Panel_DOWN_mainpanel_garage = p.panels[3];
    p.fit->int_shop_panel = p.panels[4];
    p.fit->int_setting_panel = p.panels[5];
  });
  return p;
}

TEST(UiRatioSizeTest, FitsTheGaragePanelsAndThePromptToTheScreen) {
  struct Case {
    int w, h;
    int type;
    const char* line;
    Vec3 scales[6];
    Vec3 prompt;
  };
  // One screen for each band: 1920/1080 is about 1.78 (type 1), 2340/1080 about 2.17 (type 2) and
  // 2048/1536 about 1.33 (type 3). The scales follow the order of names in BuildCityPanels, and x
  // and y can differ within one panel.
  const Case cases[] = {
      {1920,
       1080,
       1,
       "Normal_display",
       {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
       {0, 0, 0}},
      {2340,
       1080,
       2,
       "Long_display",
       {{0.75f, 0.75f, 1},
        {0.75f, 0.75f, 1},
        {0.8f, 0.75f, 1},
        {1, 0.8f, 1},
        {0.8f, 0.8f, 1},
        {0.8f, 0.8f, 1}},
       {-65, -36, 0}},
      {2048,
       1536,
       3,
       "Pad_display",
       {{1.1f, 1.1f, 1},
        {1.1f, 1.1f, 1},
        {1.15f, 1.15f, 1},
        {1, 1, 1},
        {1.03f, 1.1f, 1},
        {1.1f, 1.1f, 1}},
       {40, 15, 0}},
  };
  for (const Case& c : cases) {
    testing::TestEngine t(1, Screen(c.w, c.h));
    // The capture has to start before the scene is built, because the component logs its band
    // while the scene loads.
    LogCapture log(t.log);
    const CityPanels p = BuildCityPanels(t);
    EXPECT_EQ(p.fit->ratio_type, c.type) << c.w;
    EXPECT_EQ(p.fit->UIgamePromt.get(), p.prompt);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(p.panels[i]->transform().local_scale(), c.scales[i]) << c.w << " panel " << i;
    }
    EXPECT_EQ(p.prompt->transform().local_position(), c.prompt) << c.w;
    EXPECT_EQ(log.Count(c.line), 1) << c.w;
  }
}

TEST(UiRatioSizeTest, ARatioOfExactlyTwoKeepsTheScenesOwnLayout) {
  // 199/100 is 1.99, yet display_ratio comes out as exactly 2: the ratio is rounded before it is
  // compared with the bands. The value 2 belongs to no band, so the type stays 0, nothing is
  // scaled, the prompt keeps {5, 6, 0} and no line is logged.
  testing::TestEngine t(1, Screen(199, 100));
  LogCapture log(t.log);
  const CityPanels p = BuildCityPanels(t);
  ASSERT_EQ(p.fit->display_ratio, 2.0f);
  EXPECT_EQ(p.fit->ratio_type, 0);
  for (GameObject* panel : p.panels) EXPECT_EQ(panel->transform().local_scale(), Vec3(1, 1, 1));
  EXPECT_EQ(p.prompt->transform().local_position(), Vec3(5, 6, 0));
  EXPECT_TRUE(log.lines().empty());
}

TEST(UiRatioSizeStartmenuTest, ScalesTheRightHandPanelsByTheScreenBand) {
  struct Case {
    int w, h;
    int type;
    float scale;  // 0: left as the scene made it
  };
  // The type numbers differ from those of UI_ratio_size: here 16:9 is 2 and the long screen is 1,
  // while there they are 1 and 2. The last two ratios, 1.885 and 1.495, fall between the bands, so
  // their type is 0 and the panels are not touched.
  const Case cases[] = {
      {1920, 1080, 2, 1}, {2340, 1080, 1, 0.9f}, {2048, 1536, 3, 1.1f},
      {1885, 1000, 0, 0}, {1495, 1000, 0, 0},
  };
  for (const Case& c : cases) {
    testing::TestEngine t(1, Screen(c.w, c.h));
    UI_ratio_size_startmenu* fit = nullptr;
    GameObject* main = nullptr;
    GameObject* advice = nullptr;
    t.Load([&](Scene& s) {
      main = s.CreateObject("right_panel_main");
      advice = s.CreateObject("right_panel_advice");
      // Starting at 0.5 makes the 16:9 case meaningful: its scale of 1 must really be written, z
      // included, and cannot be mistaken for an untouched panel.
      main->transform().set_local_scale({0.5f, 0.5f, 0.5f});
      advice->transform().set_local_scale({0.5f, 0.5f, 0.5f});
      fit = s.CreateObject("fitting")->AddComponent<UI_ratio_size_startmenu>();
      fit->right_panel_main = main;
      fit->right_panel_advice = advice;
    });
    EXPECT_EQ(fit->ratio_type, c.type) << c.w;
    const Vec3 expected = c.scale > 0 ? Vec3(c.scale, c.scale, 1) : Vec3(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(main->transform().local_scale(), expected) << c.w;
    EXPECT_EQ(advice->transform().local_scale(), expected) << c.w;
  }
}

TEST(LayerDistanceTest, TheCameraCullsEachLayerAtItsDistanceAndFollowsChanges) {
  testing::TestEngine t;
  Camera* camera = nullptr;
  Layer_Distance* layers = nullptr;
  t.Load([&](Scene& s) {
    GameObject* o = s.CreateObject("Main Camera");
    camera = o->AddComponent<Camera>();
    camera->far_clip = 900;
    layers = o->AddComponent<Layer_Distance>();
    layers->distances[8] = 60;
    layers->distances[9] = 120;
  });
  // The distances are already on the camera after the load. Layer 0 has none set, so it reaches
  // the far plane at 900 and not the 1000 passed in.
  EXPECT_EQ(camera->CullDistance(8, 1000), 60);
  EXPECT_EQ(camera->CullDistance(9, 1000), 120);
  EXPECT_EQ(camera->CullDistance(0, 1000), 900);  // 0: out to the far plane
  // Two changes from opposite sides: one in the component's own table, one made directly on the
  // camera. A single step has to carry the first over (45) and undo the second (back to 120), so
  // the component's table is the one to edit.
  layers->distances[8] = 45;
  camera->layer_cull_distances[9] = 10;  // something else changed the camera
  t.Step();
  EXPECT_EQ(camera->CullDistance(8, 1000), 45);
  EXPECT_EQ(camera->CullDistance(9, 1000), 120);
}

// Plays fingers into the interface at the window's place in the frame (after the interface
// has settled the last frame's touches), as a window's input events arrive.
struct Fingers : EngineService {
  explicit Fingers(UiSystem& ui) : ui(ui) {}
  void PollInput(Engine&) override {
    // Each script runs once: it is cleared after the call, so a later step without a new one sends
    // no touches.
    if (next) next(ui);
    next = nullptr;
  }
  UiSystem& ui;
  std::function<void(UiSystem&)> next;
};

TEST(GarageCameraRotateTest, TheFirstFingersSwipeTurnsThePivotADegreeAPixel) {
  testing::TestEngine t;
  auto* ui = t.engine.AddService<UiSystem>(t.engine);
  // Fingers keeps a reference to the interface, so the UiSystem has to be added first.
  auto* fingers = t.engine.AddService<Fingers>(*ui);
  ui->Layout(1920, 1080);
  GameObject* pivot = nullptr;
  t.Load([&](Scene& s) {
    pivot = s.CreateObject("garage_camera_pivot");
    pivot->transform().set_euler_angles({0, 30, 0});
    pivot->AddComponent<GarageCameraRotate>();
  });
  // Plays one frame: queues the touches, steps the engine and returns the pivot's yaw. An empty
  // function is allowed and means a frame without new touches.
  auto frame = [&](std::function<void(UiSystem&)> input) {
    fingers->next = std::move(input);
    t.Step();
    return pivot->transform().euler_angles().y;
  };
  // Putting a finger down only sets where the swipe starts, so the yaw stays at the scene's 30.
  EXPECT_NEAR(frame([](UiSystem& u) { u.FingerDown(1, {500, 500}); }), 30, 1e-3f);
  // 20 px to the right: 20 degrees the other way.
  EXPECT_NEAR(frame([](UiSystem& u) { u.FingerMove(1, {520, 500}); }), 10, 1e-3f);
  // A second finger's long swipe is ignored; the first finger's 10 px left count.
  EXPECT_NEAR(frame([](UiSystem& u) {
                u.FingerDown(2, {900, 500});
                u.FingerMove(2, {1200, 500});
                u.FingerMove(1, {510, 540});
              }),
              20, 1e-3f);
  // The second finger goes back 600 px alone while the first one rests, and the yaw stays at 20.
  EXPECT_NEAR(frame([](UiSystem& u) { u.FingerMove(2, {600, 500}); }), 20, 1e-3f);
  EXPECT_NEAR(frame(nullptr), 20, 1e-3f);  // resting fingers turn nothing
  // Both fingers lift where they last were, so letting go must not add a turn.
  EXPECT_NEAR(frame([](UiSystem& u) {
                u.FingerUp(1, {510, 540});
                u.FingerUp(2, {600, 500});
              }),
              20, 1e-3f);
}

}  // namespace
}  // namespace zv::game

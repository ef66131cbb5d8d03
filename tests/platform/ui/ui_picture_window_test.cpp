// The screen's interface kept as a picture, in a real window (run under Xvfb): it shows the
// same pixels as the interface drawn straight from its geometry, a steady frame draws none of
// it again, a changed label shows at the next frame, a pressed button looks pressed and still
// clicks, and nothing of what was there before a change stays on the screen after it (an
// element hidden, moved or retinted, the console opened and closed over it, the window
// resized), and a fade over the whole interface dims it and the world alike without drawing
// the interface under it again.
#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/run_loops.h"
#include "flow/blackout_display.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"
#include "scenes/common/ui_build.h"

namespace zv {
namespace {

constexpr int kW = 640, kH = 360;

// Counts its clicks: the button's bound operation.
class Clicks : public Component {
 public:
  static constexpr const char* kTypeName = "Clicks";
  int count = 0;
  void Awake() override {
    Expose("Count", [this] { ++count; });
  }
};

struct Shot {
  int w = kW, h = kH;
  std::vector<unsigned char> rgb;
  int Channel(int x, int y, int c) const { return rgb[static_cast<size_t>((y * w + x) * 3 + c)]; }
  // The largest difference of any channel of any pixel in [x0, x1) x [y0, y1) (the whole
  // shot by default); shots of different sizes differ by the most there is.
  int MaxDiff(const Shot& o, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
    if (o.w != w || o.h != h) return 255;
    if (x1 < 0) x1 = w;
    if (y1 < 0) y1 = h;
    int worst = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c)
          worst = std::max(worst, std::abs(Channel(x, y, c) - o.Channel(x, y, c)));
    return worst;
  }
  // The same outside [x0, x1) x [y0, y1).
  int MaxDiffOutside(const Shot& o, int x0, int y0, int x1, int y1) const {
    return std::max({MaxDiff(o, 0, 0, w, y0), MaxDiff(o, 0, y1, w, h), MaxDiff(o, 0, y0, x0, y1),
                     MaxDiff(o, x1, y0, w, y1)});
  }
  double Brightness(int x0, int y0, int x1, int y1) const {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c) sum += Channel(x, y, c);
    return sum / ((x1 - x0) * (y1 - y0) * 3);
  }
};

class UiPictureWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this under xvfb-run)";
    log.SilenceStderr();
    DeviceInfo device;
    device.headless = false;
    device.screen_width = kW;
    device.screen_height = kH;
    engine = std::make_unique<Engine>(log, *store, 7, device);
    app::AppOptions options;
    options.window_width = kW;
    options.window_height = kH;
    options.bench_frames = 1;  // no vsync
    app::InstallServices(*engine, options);
    window = engine->service<Window>();
    ASSERT_TRUE(window && window->ok());
    ui = window->interface_renderer();
    engine->RegisterScene(0, [this](Scene& s) { Build(s); });
    engine->LoadSceneNow(0);
    for (int i = 0; i < 5; ++i) engine->Frame(1.0 / 60);
  }

  void Build(Scene& s) {
    auto* camera = s.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->clear_to_sky = false;
    camera->background = {0.3f, 0.5f, 0.7f, 1};
    GameObject* canvas = s.CreateObject("canvas");
    canvas->AddComponent<UiRect>();
    const auto element = [&](const char* name, Vec2 at, Vec2 size) {
      GameObject* o = s.CreateObject(name, canvas);
      auto* r = o->AddComponent<UiRect>();
      r->anchor = {0.5f, 0.5f};
      r->position = at;
      r->size = size;
      return o;
    };
    GameObject* panel = element("panel", {0, 0}, {1500, 800});
    auto* sheet = panel->AddComponent<UiImage>();
    sheet->sprite = "panel_rounded";
    sheet->color = {1, 1, 1, 0.8f};
    label = element("label", {0, 250}, {900, 150})->AddComponent<UiText>();
    label->text = "Hello 123";
    label->font_size = 80;
    button_object = element("button", {0, -200}, {500, 200});
    button_object->AddComponent<UiImage>()->sprite = "pill";
    button_object->GetComponent<UiImage>()->color = {0.2f, 0.8f, 0.3f, 1};
    clicks = button_object->AddComponent<Clicks>();
    button = button_object->AddComponent<UiButton>();
    button->on_click.target = clicks;
    button->on_click.operation = "Count";
  }

  // The next frame as the window shows it, `w` x `h` pixels.
  Shot Capture(int want_w = kW, int want_h = kH) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zv_ui_picture_" + std::to_string(::getpid()) + ".png"))
                                 .string();
    window->RequestScreenshot(path);
    engine->Frame(1.0 / 60);
    Shot s;
    s.w = want_w;
    s.h = want_h;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    std::filesystem::remove(path);
    if (!data || w != want_w || h != want_h) {
      ADD_FAILURE() << "no screenshot of " << want_w << "x" << want_h;
      s.rgb.assign(static_cast<size_t>(want_w * want_h * 3), 0);
    } else {
      s.rgb.assign(data, data + want_w * want_h * 3);
    }
    stbi_image_free(data);
    return s;
  }
  // The same frame drawn straight from the geometry, then the picture again.
  Shot CaptureStraight(int w = kW, int h = kH) {
    ui->set_keep_picture(false);
    Shot s = Capture(w, h);
    ui->set_keep_picture(true);
    return s;
  }
  // The console's key, pressed and let go, as the keyboard sends it.
  void PressConsoleKey() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = SDL_SCANCODE_GRAVE;
      e.key.keysym.sym = SDLK_BACKQUOTE;
      SDL_PushEvent(&e);
    }
  }
  // Where `o` lies on the screen (pixels, top left origin).
  void Box(const GameObject* o, int& x0, int& y0, int& x1, int& y1) {
    const UiNode* n = engine->service<UiSystem>()->layout().Find(o);
    ASSERT_NE(n, nullptr);
    x0 = static_cast<int>(n->min.x) + 2;
    y0 = static_cast<int>(n->min.y) + 2;
    x1 = static_cast<int>(n->max.x) - 2;
    y1 = static_cast<int>(n->max.y) - 2;
  }

  Log log;
  std::unique_ptr<Store> store = Store::OpenInMemory(log);
  std::unique_ptr<Engine> engine;
  Window* window = nullptr;
  UiRenderer* ui = nullptr;
  UiText* label = nullptr;
  GameObject* button_object = nullptr;
  UiButton* button = nullptr;
  Clicks* clicks = nullptr;
};

TEST_F(UiPictureWindow, ShowsWhatDrawingStraightShowsAndASteadyFrameDrawsNothingAgain) {
  const Shot kept = Capture();
  EXPECT_EQ(ui->redrawn_area(), 0.0f);  // nothing changed since the frames before
  const Shot straight = CaptureStraight();
  EXPECT_LE(kept.MaxDiff(straight), 2);
  ui->set_shown(false);
  const Shot bare = Capture();
  ui->set_shown(true);
  EXPECT_GT(kept.MaxDiff(bare), 100) << "the interface should be on the screen";
  const Shot again = Capture();  // back after hiding, and after the straight frame
  EXPECT_LE(again.MaxDiff(straight), 2);
}

TEST_F(UiPictureWindow, AChangedLabelShowsAtTheNextFrame) {
  const Shot before = Capture();
  int x0, y0, x1, y1;
  Box(label->gameObject(), x0, y0, x1, y1);
  label->text = "Bye 456";
  const Shot after = Capture();
  EXPECT_GT(ui->redrawn_area(), 0.0f);
  EXPECT_LT(ui->redrawn_area(), static_cast<float>(kW * kH) * 0.5f)
      << "only the label is drawn again";
  EXPECT_GT(after.MaxDiff(before, x0, y0, x1, y1), 100);
  EXPECT_LE(after.MaxDiff(CaptureStraight()), 2);
  Capture();  // a frame drawn straight leaves no picture: this one draws all of it
  const Shot steady = Capture();
  EXPECT_EQ(ui->redrawn_area(), 0.0f);
  EXPECT_LE(steady.MaxDiff(after), 2);
}

TEST_F(UiPictureWindow, APressedButtonLooksPressedAndStillClicks) {
  const Shot up = Capture();
  int x0, y0, x1, y1;
  Box(button_object, x0, y0, x1, y1);
  UiSystem* fingers = engine->service<UiSystem>();
  const Vec2 centre{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
  ASSERT_TRUE(fingers->FingerDown(1, centre));
  const Shot down = Capture();
  EXPECT_TRUE(button->pressed());
  EXPECT_LT(down.Brightness(x0, y0, x1, y1), up.Brightness(x0, y0, x1, y1) - 10);
  EXPECT_LE(down.MaxDiff(CaptureStraight()), 2);
  fingers->FingerUp(1, centre);
  EXPECT_EQ(clicks->count, 1);
  const Shot released = Capture();
  EXPECT_LE(released.MaxDiff(up), 2);
}

// After each change the first frame, drawn through the picture where the change was, shows
// what drawing everything straight shows: nothing of the old look is left anywhere.
TEST_F(UiPictureWindow, NothingOfTheOldLookStaysAfterAChange) {
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void()> undo;
    int w = kW, h = kH;  // the window's size after the change
    // Frames before the look is compared: a new window size reaches the drawable a frame
    // later, and the console scrolls to its last line over its first frames.
    int settle = 0;
    // Pixels left out of the comparison with drawing straight: the console's own window, whose
    // text cursor blinks and whose lines scroll from frame to frame.
    int skip_x1 = 0, skip_y1 = 0;
  };
  SDL_Window* sdl = SDL_GL_GetCurrentWindow();
  ASSERT_NE(sdl, nullptr);
  const std::vector<Case> cases = {
      {"a label's new text", [&] { label->text = "Bye 456"; }, [&] { label->text = "Hello 123"; }},
      {"a hidden button", [&] { button_object->SetActive(false); },
       [&] { button_object->SetActive(true); }},
      {"a moved button",
       [&] {
         button_object->GetComponent<UiRect>()->position = {-450, -250};
       },
       [&] {
         button_object->GetComponent<UiRect>()->position = {0, -200};
       }},
      {"a retinted button",
       [&] {
         button_object->GetComponent<UiImage>()->color = {0.9f, 0.2f, 0.2f, 1};
       },
       [&] {
         button_object->GetComponent<UiImage>()->color = {0.2f, 0.8f, 0.3f, 1};
       }},
      {"the console opened", [&] { PressConsoleKey(); }, [&] { PressConsoleKey(); }, kW, kH, 3,
       10 + kW * 6 / 10 + 4, 10 + kH * 45 / 100 + 4},
      {"the window made smaller", [&] { SDL_SetWindowSize(sdl, kW / 2, kH / 2); },
       [&] { SDL_SetWindowSize(sdl, kW, kH); }, kW / 2, kH / 2, 1},
  };
  // The picture rounds each translucent layer's colour to 8 bits once more than drawing
  // straight does; where small text, its shadow and a translucent panel overlap, by up to 3.
  constexpr int kRounding = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Capture();
    const Shot before = Capture();
    ASSERT_EQ(ui->redrawn_area(), 0.0f);
    c.change();
    // Else the change's own frame: drawn through the picture again only where it changed.
    for (int i = 0; i < c.settle; ++i) Capture(c.w, c.h);
    const Shot after = Capture(c.w, c.h);
    EXPECT_GT(after.MaxDiff(before), 100) << "the change should show";
    EXPECT_LE(after.MaxDiffOutside(CaptureStraight(c.w, c.h), 0, 0, c.skip_x1, c.skip_y1),
              kRounding);
    c.undo();
    for (int i = 0; i < c.settle; ++i) Capture();
    Capture();
    const Shot back = Capture();
    EXPECT_LE(back.MaxDiff(before), kRounding) << "undone, the screen should look as before";
  }
}

// A fade over the whole interface, the last thing drawn, changes every frame: it is drawn
// straight over the picture, so the interface under it is drawn again only where it changes
// itself, and every frame shows what drawing everything straight shows. A fade with something
// drawn after it goes through the picture as before and still looks right.
TEST_F(UiPictureWindow, AFadeOverTheInterfaceDimsItAndDrawsNothingUnderItAgain) {
  Scene& scene = engine->scene();
  struct Case {
    const char* what;
    std::function<UiImage*()> make;
    bool on_top;  // the fade is the last thing drawn
  };
  const std::vector<Case> cases = {
      {"the scene's fade-in",
       [&] {
         GameObject* o = scenes::BuildSceneFadeIn(scene, 1);
         // Its opacity is set by the test, frame by frame.
         o->GetComponent<game::blackout_display>()->set_enabled(false);
         return o->GetComponent<UiImage>();
       },
       true},
      {"an image larger than the screen, last among the elements",
       [&] {
         GameObject* o = scene.CreateObject("dimmer", label->gameObject()->parent());
         auto* r = o->AddComponent<UiRect>();
         r->size = {2400, 1400};
         r->order = 50;
         auto* image = o->AddComponent<UiImage>();
         image->color = {0, 0, 0, 1};
         return image;
       },
       true},
      {"the fade-in with a label drawn over it",
       [&] {
         GameObject* o = scenes::BuildSceneFadeIn(scene, 1);
         o->GetComponent<game::blackout_display>()->set_enabled(false);
         scenes::UiLabel(scene, "loading", o, {0.5f, 0.5f}, {0, -420}, {600, 100}, 60, {1, 1, 1, 1},
                         UiText::Align::kCenter)
             ->text = "Loading";
         return o->GetComponent<UiImage>();
       },
       false},
  };
  constexpr int kRounding = 3;
  int px0, py0, px1, py1;  // inside the panel, away from the label and the button
  Box(label->gameObject(), px0, py0, px1, py1);
  py0 = py1 + 4;
  py1 = py0 + 12;
  constexpr int kSkyX0 = 4, kSkyY0 = 4, kSkyX1 = 40, kSkyY1 = 30;  // the world, no interface
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Capture();
    const Shot before = Capture();
    ASSERT_EQ(ui->redrawn_area(), 0.0f);
    UiImage* fade = c.make();
    for (const float alpha : {1.0f, 0.7f, 0.35f, 0.05f}) {
      SCOPED_TRACE(alpha);
      fade->color.a = alpha;
      const Shot faded = Capture();
      if (c.on_top) {
        EXPECT_EQ(ui->redrawn_area(), 0.0f) << "only the fade changed";
      } else {
        EXPECT_GT(ui->redrawn_area(), 0.0f);
      }
      EXPECT_LE(faded.MaxDiff(CaptureStraight()), kRounding);
      // The interface and the world under it are dimmed alike.
      for (const auto& [x0, y0, x1, y1] :
           {std::array{px0, py0, px1, py1}, std::array{kSkyX0, kSkyY0, kSkyX1, kSkyY1}}) {
        EXPECT_NEAR(faded.Brightness(x0, y0, x1, y1),
                    (1 - alpha) * before.Brightness(x0, y0, x1, y1), 2.5);
      }
      Capture();  // the picture, drawn again after the straight frame
    }
    // The interface changing under the fade is drawn again where it changed, and only there.
    fade->color.a = 0.5f;
    Capture();
    label->text = "Bye 456";
    const Shot changed = Capture();
    if (c.on_top) {
      EXPECT_GT(ui->redrawn_area(), 0.0f);
      EXPECT_LT(ui->redrawn_area(), static_cast<float>(kW * kH) * 0.5f);
    }
    EXPECT_LE(changed.MaxDiff(CaptureStraight()), kRounding);
    label->text = "Hello 123";
    Capture();
    Capture();
    // Gone, the fade leaves nothing of itself behind, and a fade on top leaves the picture as
    // it was.
    scene.Destroy(fade->gameObject());
    const Shot after = Capture();
    if (c.on_top) {
      EXPECT_EQ(ui->redrawn_area(), 0.0f);
    }
    EXPECT_LE(after.MaxDiff(before), kRounding);
  }
}

}  // namespace
}  // namespace zv

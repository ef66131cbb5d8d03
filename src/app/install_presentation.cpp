#include <string>

#include "app/run_loops.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"
#include "platform/render/graphics.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"

namespace zv::app {

namespace {

void RegisterScreenshotCommand(Engine& engine) {
  engine.console().Register(
      "screenshot", "screenshot FILE.png", [](Console& c, const ConsoleArgs& a) {
        if (a.size() < 2) return c.Fail("usage: screenshot FILE.png");
        Window* window = c.engine().service<Window>();
        if (!window || !window->ok())
          return c.Fail("screenshot needs a window; this run is headless");
        window->RequestScreenshot(a.Rest(1));
        c.HoldUntilNextFrame();  // later commands (a teleport, a scene load) must not show in it
      });
}

void RegisterQualityCommand(Engine& engine) {
  engine.console().Register("quality", "quality [1|2|3]", [](Console& c, const ConsoleArgs& a) {
    Graphics* g = c.engine().service<Graphics>();
    if (!g) return c.Fail("no graphics service");
    if (a.size() >= 2) {
      const std::optional<int64_t> level = c.Whole(a.words[1], 1, 3, "quality");
      if (!level) return;
      g->SetQualityLevel(static_cast<int>(*level));
    }
    c.Print("quality", std::to_string(g->quality_level()));
  });
}

}  // namespace

// Audio always (silent without a device or in a headless run); the scene's graphics state and
// the interface service always, so visibility and layout answer headless too; the window, its
// renderer and its input only in windowed runs.
void InstallPresentationServices(Engine& engine, const AppOptions& options) {
  engine.AddService<AudioDevice>(engine, !options.headless);
  engine.AddService<Graphics>(engine);
  engine.AddService<UiSystem>(engine);
  RegisterScreenshotCommand(engine);
  RegisterQualityCommand(engine);
  if (options.headless) return;
  WindowOptions w;
  w.width = options.window_width;
  w.height = options.window_height;
  w.fullscreen = options.fullscreen;
  w.vsync = options.bench_frames == 0;
  w.fixed_screen_size = options.screen_width > 0;
  engine.AddService<Window>(engine, w);
}

}  // namespace zv::app

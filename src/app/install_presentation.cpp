#include <string>

#include "app/run_loops.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/graphics.h"
#include "platform/render/view_pin.h"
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
  engine.AddService<ViewPin>(engine);
  auto* ui = engine.AddService<UiSystem>(engine);
  if (auto* physics = engine.service<PhysicsWorld>()) {
    // Walls and buildings hide world panels; people and cars in the way do not.
    ui->set_sight_test([physics](Vec3 eye, Vec3 point) {
      Vec3 from = eye;
      for (int tries = 0; tries < 4; ++tries) {
        const Vec3 d = point - from;
        const float length = glm::length(d) - 0.3f;  // stop short of the sign's own board
        RaycastHit hit;
        if (length <= 0 || !physics->Raycast(from, d / glm::length(d), length, &hit)) return false;
        const GameObject* o = hit.collider ? hit.collider->gameObject() : nullptr;
        if (!o || !(o->CompareTag("Player") || o->CompareTag("Vehicle") || o->CompareTag("Human")))
          return true;
        from = hit.point + d / glm::length(d) * 0.05f;
      }
      return false;
    });
  }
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

#include "platform/web/browser_run.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/store/store.h"
#include "platform/web/page_console.h"
#include "platform/web/save_sync.h"

namespace zv::web {

namespace {

// Frames that share a timestamp (a throttled or headless browser) still move time on: the
// interface's animation refuses a zero step.
constexpr double kShortestFrame = 1e-4;

struct BrowserRun {
  Engine* engine = nullptr;
  double last_ms = 0;
  SaveSyncSchedule sync;
};

BrowserRun g_run;

void Frame(void*) {
  Engine& engine = *g_run.engine;
  const double now_ms = emscripten_get_now();
  const double dt = std::max((now_ms - g_run.last_ms) / 1000.0, kShortestFrame);
  g_run.last_ms = now_ms;
  engine.Frame(dt);
  if (g_run.sync.AfterFrame(engine.store().commit_count(), now_ms / 1000.0)) SyncSavedGame();
  if (!engine.quit_requested()) return;
  engine.Quit();
  SyncSavedGame();
  emscripten_cancel_main_loop();
  EM_ASM({
    if (Module.onGameQuit) Module.onGameQuit();
  });
}

}  // namespace

void SyncSavedGame() {
  EM_ASM({
    if (Module.syncSavedGame) Module.syncSavedGame();
  });
}

void RunInBrowser(Engine& engine) {
  g_run.engine = &engine;
  g_run.last_ms = emscripten_get_now();
  AttachPageConsole(engine);
  EM_ASM({
    if (Module.onGameStarted) Module.onGameStarted();
  });
  // 0: the browser's own frame rate (requestAnimationFrame); true: main's stack stays as it is.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, true);
  __builtin_unreachable();
}

}  // namespace zv::web

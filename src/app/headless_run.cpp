#include <atomic>
#include <csignal>

#include "app/run_loops.h"
#include "platform/engine/engine.h"

namespace zv::app {

namespace {
std::atomic<bool> g_quit_signal{false};
void OnQuitSignal(int) { g_quit_signal.store(true); }
}  // namespace

bool QuitSignalled() { return g_quit_signal.load(); }

void InstallQuitSignals() {
  struct sigaction sa = {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // A launcher may start the game with these blocked; the game must still hear them.
  sigset_t quit_signals;
  sigemptyset(&quit_signals);
  sigaddset(&quit_signals, SIGINT);
  sigaddset(&quit_signals, SIGTERM);
  sigprocmask(SIG_UNBLOCK, &quit_signals, nullptr);
}

bool Scripted(const AppOptions& options) {
  return !options.exec_files.empty() || !options.commands.empty();
}

int QuitWithStatus(Engine& engine, const AppOptions& options) {
  const bool saved = engine.Quit();
  if (!saved && Scripted(options) && engine.exit_status() == 0) return kNotSavedStatus;
  return engine.exit_status();
}

int RunHeadless(Engine& engine, const AppOptions& options) {
  const bool scripted = Scripted(options);
  while (!engine.quit_requested()) {
    if (QuitSignalled()) {
      engine.RequestQuit(0);
      break;
    }
    engine.Frame(options.dt);
    if (scripted && engine.console().idle()) engine.RequestQuit(engine.console().failed() ? 1 : 0);
  }
  return QuitWithStatus(engine, options);
}

}  // namespace zv::app

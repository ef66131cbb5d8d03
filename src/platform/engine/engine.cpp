/*
 * Drives the frame loop and the moments around it: construction, scene changes, quitting and
 * teardown. Frame advances the clock, lets services, console, scene and scheduler act in turn,
 * then carries out a pending scene request. DoSceneLoad serves both the deferred and the immediate
 * load and relies on its callers having checked the scene number. The store is committed at the
 * end of a frame, and durably on a scene change and on quitting.
 */
#include "platform/engine/engine.h"

#include <algorithm>

#include "platform/store/store.h"

namespace zv {

namespace {
constexpr int kMaxFixedStepsPerFrame = 5;
}

Engine::Engine(Log& log, Store& store, uint64_t seed, DeviceInfo device)
    : log_(log),
      store_(store),
      device_(std::move(device)),
      random_(seed),
      console_(*this),
      scene_(std::make_unique<Scene>(*this)) {
  RegisterEngineCommands(console_);
}

Engine::~Engine() {
  scene_->Clear();  // components may still reach services and the scheduler while dying
  // Left to themselves, members die in reverse order of declaration, which would take the services
  // before the scene.
  scene_.reset();
  services_.clear();
}

void Engine::RegisterScene(int number, SceneBuilder builder) {
  scenes_[number] = std::move(builder);
}

bool Engine::LoadScene(int number) {
  if (!HasScene(number)) return false;
  pending_scene_ = number;
  return true;
}

bool Engine::LoadSceneNow(int number) {
  if (!HasScene(number)) return false;
  DoSceneLoad(number);
  return true;
}

void Engine::DoSceneLoad(int number) {
  for (auto& s : services_) s->SceneUnloading(*this);
  scene_->Clear();
  input_.ClearControls();
  store_.CommitDurable();
  scene_->set_number(number);
  {
    Scene::BuildScope scope(*scene_);
    scenes_.at(number)(*scene_);
  }
  for (auto& s : services_) s->SceneLoaded(*this);
}

void Engine::FixedSteps() {
  fixed_accumulator_ += time_.delta;
  int steps = 0;
  // With a step of 0.02 s and 0.05 s accumulated, two steps run and 0.01 s carries over to the
  // next frame.
  while (fixed_accumulator_ + 1e-9 >= time_.fixed_delta) {
    if (steps == kMaxFixedStepsPerFrame) {
      fixed_accumulator_ = 0;  // a stall: drop the backlog rather than spiral
      break;
    }
    time_.in_fixed_step = true;
    for (auto& s : services_) s->BeforeFixedStep(*this);
    scene_->RunFixedUpdates();
    for (auto& s : services_) s->FixedStep(*this);
    time_.in_fixed_step = false;
    fixed_accumulator_ -= time_.fixed_delta;
    ++steps;
  }
}

void Engine::Frame(double dt) {
  time_.delta = static_cast<float>(std::clamp(dt, 0.0, static_cast<double>(time_.max_delta)));
  time_.now += time_.delta;
  ++time_.frame;

  for (auto& s : services_) s->PollInput(*this);  // 1
  console_.Pump();
  scene_->RunStarts();            // 2
  FixedSteps();                   // 3
  scene_->RunUpdates();           // 4
  scheduler_.Advance(time_.now);  // 5
  scene_->RunLateUpdates();       // 6
  for (auto& s : services_) s->LateStep(*this);
  scene_->DestroyPending();  // 7
  if (pending_scene_ >= 0) {
    const int n = pending_scene_;
    // Cleared before the load, so a LoadScene call made by the scene's builder stays pending for
    // the next frame.
    pending_scene_ = -1;
    DoSceneLoad(n);
  }
  if (!device_.headless) {
    for (auto& s : services_) s->Render(*this);  // 8
  }
  store_.CommitFrame();
}

void Engine::RequestQuit(int exit_status) {
  // The first request sets the status: a later quit with 0 cannot hide the 1 of a failed command.
  if (!quit_requested_) exit_status_ = exit_status;
  quit_requested_ = true;
}

bool Engine::Quit() {
  if (quit_done_) return quit_saved_;
  quit_done_ = true;
  scene_->ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
  for (auto& s : services_) s->Quitting(*this);
  quit_saved_ = store_.CommitDurable();
  if (quit_saved_) {
    log_.Info("quitting: the game is saved");
  } else {
    log_.Warn("quitting: could not save: " + store_.save_problem());
  }
  return quit_saved_;
}

}  // namespace zv

// The engine: owns the scene, the scheduler, time, the random source and the console, and
// runs one frame in this fixed order:
//   1. services' PollInput (input events, finished web requests, queued advert events),
//      then due console commands
//   2. Start of components not yet started whose object is active
//   3. fixed 50 Hz steps as the elapsed time needs (capped): services' BeforeFixedStep, then
//      components' FixedUpdate, then services' FixedStep (physics, which then dispatches
//      trigger and collision callbacks)
//   4. Update of every active component, in scene order
//   5. timed routines whose wait has elapsed resume, then due delayed calls
//   6. LateUpdate of components, then services' LateStep (cameras follow)
//   7. marked objects are destroyed; a requested scene load happens
//   8. services' Render (windowed runs only)
// and at the end of the frame commits the store's writes of that frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/console.h"
#include "platform/engine/game_time.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"

namespace zv {

class Store;
class Engine;

// A platform module plugged into the frame (physics, renderer, audio, car kit, UI).
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void PollInput(Engine&) {}
  virtual void BeforeFixedStep(Engine&) {}
  virtual void FixedStep(Engine&) {}
  virtual void LateStep(Engine&) {}
  virtual void Render(Engine&) {}
  virtual void SceneUnloading(Engine&) {}
  virtual void SceneLoaded(Engine&) {}
  virtual void Quitting(Engine&) {}
};

// Pixels of the screen's edges that may be hidden (a notch, rounded corners, a home bar).
struct SafeArea {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// What the game can ask of the device it runs on.
struct DeviceInfo {
  std::string system_language = "en";  // ISO 639-1 code: "ru", "uk", "en", ...
  int screen_width = 1920;
  int screen_height = 1080;
  SafeArea safe_area;  // in screen pixels
  bool headless = true;
};

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
 public:
  Engine(Log& log, Store& store, uint64_t seed = 1, DeviceInfo device = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Log& log() const { return log_; }
  Store& store() const { return store_; }
  Random& random() { return random_; }
  const GameTime& time() const { return time_; }
  GameTime& mutable_time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  Scene& scene() { return *scene_; }
  Input& input() { return input_; }
  Console& console() { return console_; }
  const DeviceInfo& device() const { return device_; }
  DeviceInfo& mutable_device() { return device_; }

  // Services are called in the order added. The engine owns them.
  template <class T, class... Args>
  T* AddService(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    services_.push_back(std::move(s));
    return raw;
  }
  template <class T>
  T* service() const {
    for (auto& s : services_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  void RegisterScene(int number, SceneBuilder builder);
  bool HasScene(int number) const { return scenes_.count(number) > 0; }
  // Loads at step 7 of this frame; returns false for an unknown number.
  bool LoadScene(int number);
  // Loads at once (start-up, tests).
  bool LoadSceneNow(int number);

  // Runs one frame of `dt` seconds (clamped to time().max_delta).
  void Frame(double dt);

  void RequestQuit(int exit_status = 0);
  bool quit_requested() const { return quit_requested_; }
  int exit_status() const { return exit_status_; }
  // The quit path: every component's OnApplicationQuit once, then a durable store flush,
  // logged as "quitting: the game is saved" or "quitting: could not save: REASON". Returns
  // whether the game is saved.
  bool Quit();

 private:
  void FixedSteps();
  void DoSceneLoad(int number);

  Log& log_;
  Store& store_;
  DeviceInfo device_;
  Random random_;
  GameTime time_;
  double fixed_accumulator_ = 0;
  Scheduler scheduler_;
  Input input_;
  Console console_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<EngineService>> services_;
  std::map<int, SceneBuilder> scenes_;
  int pending_scene_ = -1;
  bool quit_requested_ = false;
  bool quit_done_ = false;
  bool quit_saved_ = false;
  int exit_status_ = 0;
};

}  // namespace zv

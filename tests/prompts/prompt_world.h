// A real engine over an in-memory store with the prompt panel, its texts and a garage
// controller for the language.
#pragma once

#include <memory>

#include "garage/garage_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "prompts/uigame_promt.h"

namespace zv::game::testing {

// Runs an engine over an in-memory store so that a test can drive the prompt panel frame by frame
// and read back its window and texts. The constructor stores the language and registers scene 0,
// but the object pointers stay null until Load builds that scene and runs its first frame. After
// that, tests write the panel's static fields, advance time with Step or Run, and read the result
// through shown, title and body.
struct PromptWorld {
  explicit PromptWorld(float language = 0) {
    log.SilenceStderr();
    // These fields are static and outlive a world, so a value left by an earlier test would
    // otherwise act as a request in this one.
    UIGame_promt::prompt_active = false;
    UIGame_promt::prompt_stopactive = false;
    UIGame_promt::close_window_promt = false;
    UIGame_promt::prompt_nomber = 0;
    store->SetFloat("language", language);
    engine.RegisterScene(0, [this](Scene& s) {
      garage = s.CreateObject("Garage_controller")->AddComponent<Garage_controller>();
      GameObject* root = s.CreateObject("UI_game_prompt");
      panel = root->AddComponent<UIGame_promt>();
      sound = root->AddComponent<AudioSource>();
      window = s.CreateObject("prompt_window", root);
      panel->garage_controller = garage->gameObject();
      panel->prompt_window = window;
      panel->prompt_name_text = s.CreateObject("prompt_name_text", window)->AddComponent<UiText>();
      panel->prompt_content_text =
          s.CreateObject("prompt_content_text", window)->AddComponent<UiText>();
      player = s.CreateObject("player");
      player->set_tag("Player");
      car = s.CreateObject("car");
      car->set_tag("Vehicle");
    });
  }
  void Load() {
    engine.LoadSceneNow(0);
    Step();
  }
  void Step(double dt = 0.02) { engine.Frame(dt); }
  // The 1e-9 absorbs rounding in the summed clock, so 0.9 s at 0.02 s a frame takes 45 frames, not
  // 46. A span that is no multiple of dt runs over by part of a frame.
  void Run(double seconds, double dt = 0.02) {
    const double end = engine.time().now + seconds - 1e-9;
    while (engine.time().now < end) engine.Frame(dt);
  }
  bool shown() const { return window->activeSelf(); }
  const std::string& title() const { return panel->prompt_name_text->text; }
  const std::string& body() const { return panel->prompt_content_text->text; }

  // Order matters: the store is opened with the log, and the engine takes both by reference.
  Log log;
  std::unique_ptr<Store> store = Store::OpenInMemory(log);
  Engine engine{log, *store};
  Garage_controller* garage = nullptr;
  UIGame_promt* panel = nullptr;
  AudioSource* sound = nullptr;
  GameObject* window = nullptr;
  GameObject* player = nullptr;
  GameObject* car = nullptr;
};

}  // namespace zv::game::testing

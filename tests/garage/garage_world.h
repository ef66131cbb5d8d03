// The real city scene for the garage tests, over a store that survives "restarts", with a
// recording link opener, the audio mixer and the renderer's settings service.
#pragma once

#include <memory>
#include <string>

#include "car/nitro.h"
#include "garage/garage_controller.h"
#include "garage/upgrade_tuning.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/net/link_service.h"
#include "platform/render/graphics.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "prompts/uigame_promt.h"
#include "scenes/city/city_scene.h"

namespace zv::game::testing {

// One run of the game, from engine start to shutdown. The engine owns the services, and the raw
// pointers to them are valid only while this object lives.
struct GarageRun {
  GarageRun(Log& log, Store& store, DeviceInfo device) : engine(log, store, 1, device) {
    // The services are added before the scene loads, so they are already there when its objects
    // start.
    mixer = engine.AddService<AudioMixer>();
    graphics = engine.AddService<Graphics>(engine);
    auto recorder = std::make_unique<net::RecordingLinkOpener>();
    // The pointer is taken before the opener is moved into the service, since the unique_ptr is
    // empty afterwards.
    links = recorder.get();
    engine.AddService<net::LinkService>(log, net::LinkSettings::BuildDefaults(),
                                        std::move(recorder));
    engine.RegisterScene(2, city::BuildCityScene);
    engine.LoadSceneNow(2);
    // One frame runs before the constructor returns, so tests see a scene that has already been
    // updated once.
    Step();
  }
  void Step(double dt = 0.02) { engine.Frame(dt); }
  void Run(double seconds, double dt = 0.02) {
    // The small margin absorbs rounding in the summed time. Five steps of 0.02 may add up to
    // slightly less than 0.1, and without it a sixth frame would run.
    const double end = engine.time().now + seconds - 1e-9;
    while (engine.time().now < end) engine.Frame(dt);
  }
  GameObject* Find(const std::string& name) { return engine.scene().Find(name); }
  Garage_controller& garage() {
    return *Find("Garage_controller")->GetComponent<Garage_controller>();
  }
  Upgrade_tuning& tuning() { return *Find("Garage_controller")->GetComponent<Upgrade_tuning>(); }
  int clicks() { return Find("Garage_controller")->GetComponent<AudioSource>()->play_count(); }
  std::string sound() { return Find("Garage_controller")->GetComponent<AudioSource>()->clip; }
  // A name that the scene lacks counts as not shown, so EXPECT_FALSE also passes for an absent
  // object.
  bool Shown(const std::string& name) {
    GameObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  // Reads hidden labels as well, and "(none)" tells a missing label from an empty one.
  std::string Text(const std::string& name) {
    GameObject* o = Find(name);
    auto* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->text : "(none)";
  }
  // A player's tap: only a shown button takes it.
  bool Click(const std::string& name) {
    GameObject* o = Find(name);
    auto* b = o ? o->GetComponent<UiButton>() : nullptr;
    return b && o->activeInHierarchy() && b->Click();
  }
  // Opens the garage and walks to a menu: 1 main, 2 upgrades, 4 tuning.
  void OpenGarage(int menu = 1) {
    Click("button_garage_enter");
    // The steps add up: 4 passes through upgrades on its way to tuning, and 3 would stop at
    // upgrades.
    if (menu >= 2) Click("button_upgrade_enter");
    if (menu >= 4) Click("button_tuning_enter");
  }

  Engine engine;
  AudioMixer* mixer = nullptr;
  Graphics* graphics = nullptr;
  net::RecordingLinkOpener* links = nullptr;
};

// Holds what outlives a run: the log, the device and the store. The constructor also resets static
// fields, which would otherwise carry over from the test before.
struct GarageWorld {
  explicit GarageWorld(std::string system_language = "en") {
    log.SilenceStderr();
    device.system_language = std::move(system_language);
    UIGame_promt::prompt_active = false;
    UIGame_promt::prompt_stopactive = false;
    UIGame_promt::close_window_promt = false;
    UIGame_promt::prompt_nomber = 0;
    Nitro::nitro_unlocked = false;
  }
  // Starts (or restarts) the city over the same store.
  GarageRun& Start() {
    // The old run is destroyed before the new one is built on the same store. References from an
    // earlier Start dangle from here on.
    run.reset();
    run = std::make_unique<GarageRun>(log, *store, device);
    return *run;
  }
  Log log;
  DeviceInfo device;
  // Opening the store needs the log, so it is declared after it. The run comes last and is
  // destroyed first, while both still exist.
  std::unique_ptr<Store> store = Store::OpenInMemory(log);
  std::unique_ptr<GarageRun> run;
};

}  // namespace zv::game::testing

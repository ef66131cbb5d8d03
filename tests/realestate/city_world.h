// The real city scene over a store that survives "restarts", for the real-estate tests.
// The player camera follows nothing, so a test can put the camera where it likes.
#pragma once

#include <memory>

#include "garage/garage_controller.h"
#include "platform/carkit/cameras.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "prompts/uigame_promt.h"
#include "realestate/house_sale.h"
#include "realestate/houses_sentence_buy.h"
#include "scenes/city/city_scene.h"

namespace zv::game::testing {

struct CityRun {
  explicit CityRun(Store& store) : engine(log_for(), store) {
    engine.RegisterScene(2, city::BuildCityScene);
    engine.LoadSceneNow(2);
    // Without a target the player camera stays where a test puts it, even when the car kit
    // switches the cameras on its first frame.
    camera()->GetComponent<PlayerCamera>()->target = ObjectRef();
    Step();
  }
  static Log& log_for() {
    static Log log;
    log.SilenceStderr();
    return log;
  }
  void Step(double dt = 0.02) { engine.Frame(dt); }
  void Run(double seconds, double dt = 0.02) {
    const double end = engine.time().now + seconds - 1e-9;
    while (engine.time().now < end) engine.Frame(dt);
  }
  Scene& scene() { return engine.scene(); }
  GameObject* Find(const char* name) { return scene().Find(name); }
  GameObject* camera() { return Find("Main Camera"); }
  GameObject* player() { return Find("main_character_man"); }
  GameObject* car() { return Find("main_game_car"); }
  Garage_controller* garage() {
    return Find("Garage_controller")->GetComponent<Garage_controller>();
  }
  houses_sentence_buy* agent() {
    GameObject* o = Find("house_agent");
    return o ? o->GetComponent<houses_sentence_buy>() : nullptr;
  }
  house_sale* house(int n) {
    GameObject* o = Find(("house_sale_0" + std::to_string(n)).c_str());
    return o ? o->GetComponent<house_sale>() : nullptr;
  }
  // Puts the camera `metres` from `o` along x.
  void CameraFrom(GameObject* o, float metres) {
    camera()->transform().set_position(o->transform().position() + Vec3(metres, 1.5f, 0));
  }
  bool Shown(const char* path) {
    GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  std::string Text(const char* path) {
    GameObject* o = Find(path);
    auto* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->text : "(none)";
  }
  bool Click(const char* path) {
    GameObject* o = Find(path);
    return o && o->activeInHierarchy() && o->GetComponent<UiButton>()->Click();
  }

  Engine engine;
};

struct CityWorld {
  CityWorld() {
    UIGame_promt::prompt_active = false;
    UIGame_promt::prompt_stopactive = false;
    UIGame_promt::close_window_promt = false;
    UIGame_promt::prompt_nomber = 0;
    store->SetFloat("language", 0);
  }
  CityRun& Start() {
    run.reset();
    run = std::make_unique<CityRun>(*store);
    return *run;
  }
  Log log;
  std::unique_ptr<Store> store = [this] {
    log.SilenceStderr();
    return Store::OpenInMemory(log);
  }();
  std::unique_ptr<CityRun> run;
};

}  // namespace zv::game::testing

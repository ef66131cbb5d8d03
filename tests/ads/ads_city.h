// The real city over a store that survives "restarts", with the advert provider, the link
// opener and the connection probe under the test's control (the probe only ever reaches
// 127.0.0.1).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ads/Rating_terminal.h"
#include "ads/reclam_controller.h"
#include "garage/garage_controller.h"
#include "platform/ads/ad_service.h"
#include "platform/carkit/cameras.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/net/link_service.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "scenes/city/city_scene.h"

namespace zv::game::testing {

struct AdsCity {
  AdsCity(Store& store, std::string probe, ads::ProviderSettings provider = {})
      : engine(Quiet(), store) {
    net::LinkSettings links = net::LinkSettings::BuildDefaults();
    links.probe_address = std::move(probe);
    auto opener = std::make_unique<net::RecordingLinkOpener>();
    this->opener = opener.get();
    engine.AddService<net::LinkService>(engine.log(), links, std::move(opener));
    ads = engine.AddService<ads::AdService>(engine, provider);
    engine.RegisterScene(2, city::BuildCityScene);
    engine.LoadSceneNow(2);
    // The camera stays where a test puts it.
    Find("Main Camera")->GetComponent<PlayerCamera>()->target = ObjectRef();
    Step();
  }
  static Log& Quiet() {
    static Log log;
    log.SilenceStderr();
    return log;
  }
  void Step(double dt = 0.02) { engine.Frame(dt); }
  void Run(double seconds, double dt = 0.02) {
    const double end = engine.time().now + seconds - 1e-9;
    while (engine.time().now < end) engine.Frame(dt);
  }
  // Frames of game time paced at two milliseconds of real time each, so that answers from the
  // local server (which take real time) arrive within game seconds as they would in play.
  void RunPaced(double seconds) {
    const double end = engine.time().now + seconds - 1e-9;
    while (engine.time().now < end) {
      engine.Frame(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  GameObject* Find(const std::string& name) { return engine.scene().Find(name); }
  bool Shown(const std::string& name) {
    GameObject* o = Find(name);
    return o && o->activeInHierarchy();
  }
  std::string Text(const std::string& name) {
    GameObject* o = Find(name);
    auto* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->text : "(none)";
  }
  bool Click(const std::string& name) {
    GameObject* o = Find(name);
    return o && o->activeInHierarchy() && o->GetComponent<UiButton>()->Click();
  }
  reclam_controller* front() {
    return Find("reclam_controller")->GetComponent<reclam_controller>();
  }
  Rating_terminal* terminal() {
    GameObject* o = Find("Rating_terminal");
    return o && !o->destroy_pending() ? o->GetComponent<Rating_terminal>() : nullptr;
  }
  void CameraAt(Vec3 p) { Find("Main Camera")->transform().set_position(p); }
  void CameraFromTerminal(float metres) {
    CameraAt(Find("Rating_terminal")->transform().position() + Vec3(metres, 0, 0));
  }

  Engine engine;
  net::RecordingLinkOpener* opener = nullptr;
  ads::AdService* ads = nullptr;
};

}  // namespace zv::game::testing

// What animating the city's pedestrians costs: N figures built from the city's own templates,
// only their animators running (behaviour, agent and mover switched off), a quarter each
// walking, standing, gesturing (a flag pulsed now and then, so clips start and cross-fade)
// and holding the phone. The baseline is the figure these clips replaced: the same flags
// swinging its seven limbs with the animator's procedural swings (about 40 of them, looked
// up by flag name every frame). The frames with every animator off show what is left.
// The counter shows neither allocates once running.
//
// Prints `clips_vs_swings_24 = X` and `clips_vs_swings_300 = X` with the microseconds.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "../support/counting_new.h"
#include "../support/ratio_main.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/store/store.h"
#include "scenes/city/city_objects.h"

namespace {

constexpr double kDt = 1.0 / 60;

enum class Figures { kClips, kSwings, kStill };

// The swinging figure the clips replaced, limb for limb and flag for flag.
zv::Animator* SwingFigure(zv::Scene& s, zv::Vec3 at) {
  using zv::GameObject;
  GameObject* root = s.CreateObject("swinging");
  root->transform().set_position(at);
  GameObject* hips = s.CreateObject("hips", root);
  GameObject* body = s.CreateObject("body", hips);
  GameObject* head = s.CreateObject("head", body);
  GameObject* arm_l = s.CreateObject("arm_l", body);
  GameObject* arm_r = s.CreateObject("arm_r", body);
  GameObject* leg_l = s.CreateObject("leg_l", hips);
  GameObject* leg_r = s.CreateObject("leg_r", hips);
  auto* a = root->AddComponent<zv::Animator>();
  const zv::Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  a->AddLimbSwing({leg_l, "walking", x, 28, 1.6f, 0});
  a->AddLimbSwing({leg_r, "walking", x, 28, 1.6f, 0.5f});
  a->AddLimbSwing({arm_l, "walking", x, 20, 1.6f, 0.5f});
  a->AddLimbSwing({arm_r, "walking", x, 20, 1.6f, 0});
  a->AddLimbSwing({arm_r, "hello_anim01", z, 25, 2.0f, 0, 2.0f, 150});
  a->AddLimbSwing({head, "talk_no_anim", y, 30, 2.0f, 0, 1.5f});
  a->AddLimbSwing({arm_r, "talk_no_anim", z, 8, 2.0f, 0, 1.5f, 25});
  a->AddLimbSwing({arm_r, "angry1_anim", x, 35, 3.0f, 0, 2.0f, -60});
  a->AddLimbSwing({arm_l, "angry1_anim", x, 35, 3.0f, 0.5f, 2.0f, -60});
  a->AddLimbSwing({arm_r, "angry2_anim", z, 15, 4.0f, 0, 2.0f, 70});
  a->AddLimbSwing({arm_l, "angry2_anim", z, 15, 4.0f, 0.5f, 2.0f, -70});
  a->AddLimbSwing({arm_r, "drink", x, 5, 0.5f, 0, 4.6f, -130});
  a->AddLimbSwing({head, "drink", x, 4, 0.5f, 0, 4.6f, -15});
  a->AddLimbSwing({arm_r, "phone_look", x, 3, 0.5f, 0, 0, -75});
  a->AddLimbSwing({head, "phone_look", x, 2, 0.5f, 0, 0, 20});
  a->AddLimbSwing({body, "podbor", x, 4, 0.6f, 0, 1.7f, 65});
  a->AddLimbSwing({arm_r, "podbor", x, 4, 0.6f, 0, 1.7f, -50});
  a->AddLimbSwing({hips, "padenie", x, 3, 0.5f, 0, 3.0f, -80});
  const std::array<const char*, 8> talks{"talk_anim01", "talk_anim02", "talk_anim03",
                                         "talk_anim04", "talk_anim05", "talk_anim06",
                                         "talk_anim07", "talk_anim08"};
  for (size_t i = 0; i < talks.size(); ++i) {
    const float k = static_cast<float>(i);
    const float seconds = 6.0f + k * 0.5f;
    a->AddLimbSwing(
        {i % 2 ? arm_l : arm_r, talks[i], x, 20 + 3 * k, 0.6f + 0.1f * k, 0, seconds, -25 - 4 * k});
    a->AddLimbSwing({i % 2 ? arm_r : arm_l, talks[i], z, 8 + k, 0.4f + 0.05f * k, 0.3f, seconds,
                     i % 2 ? 10.0f : -10.0f});
    a->AddLimbSwing({head, talks[i], i % 3 ? y : x, 6, 0.5f + 0.1f * k, 0, seconds});
  }
  a->AddLimbSwing({arm_r, "talk_stop", z, 10, 1.2f, 0, 0.8f});
  a->AddLimbSwing({arm_l, "talk_stop", z, 10, 1.2f, 0.5f, 0.8f});
  return a;
}

struct Crowd {
  zv::Log log;
  std::unique_ptr<zv::Store> store;
  std::unique_ptr<zv::Engine> engine;
  std::vector<zv::Animator*> animators;
  long frame = 0;

  Crowd(int count, Figures kind) {
    log.SilenceStderr();
    store = zv::Store::OpenInMemory(log);
    engine = std::make_unique<zv::Engine>(log, *store, 7);
    engine->RegisterScene(0, [this, count, kind](zv::Scene& s) {
      const std::vector<zv::PrefabRef> people = zv::city::PedestrianTemplates();
      for (int i = 0; i < count; ++i) {
        const zv::Vec3 at{float(i % 20) * 2, 0, float(i / 20) * 2};
        if (kind == Figures::kSwings) {
          animators.push_back(SwingFigure(s, at));
          continue;
        }
        zv::GameObject* o = s.Instantiate(*people[size_t(i) % people.size()], at, {1, 0, 0, 0});
        for (const auto& c : o->components()) {
          auto* a = dynamic_cast<zv::Animator*>(c.get());
          if (a) animators.push_back(a);
          c->set_enabled(a && kind == Figures::kClips);
        }
      }
    });
    engine->LoadSceneNow(0);
    for (size_t i = 0; i < animators.size(); ++i) {
      if (i % 4 == 0) animators[i]->SetFloat("speed", 0.7f);
      if (i % 4 == 0) animators[i]->SetBool("walking", true);
      if (i % 4 == 3) animators[i]->SetBool("phone_look", true);
    }
    for (int i = 0; i < 600; ++i) Frame();
  }
  void Frame() {
    // Every second a gesturing figure starts one of the clips again.
    if (++frame % 60 == 0) {
      static const char* const kFlags[] = {"hello_anim01", "angry1_anim", "drink",  "podbor",
                                           "talk_anim03",  "talk_stop",   "padenie"};
      const char* flag = kFlags[(frame / 60) % 7];
      for (size_t i = 2; i < animators.size(); i += 4) {
        animators[i]->SetBool(flag, true);
        animators[i]->SetBool(flag, false);
      }
    }
    engine->Frame(kDt);
  }
};

template <Figures kKind>
void BM_Figures(benchmark::State& state) {
  Crowd crowd(int(state.range(0)), kKind);
  bench::TimeFramesCountingAllocations(state, [&crowd] { crowd.Frame(); });
}
BENCHMARK(BM_Figures<Figures::kClips>)
    ->Name("BM_Clips")
    ->Arg(24)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Figures<Figures::kSwings>)
    ->Name("BM_Swings")
    ->Arg(24)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Figures<Figures::kStill>)
    ->Name("BM_Still")
    ->Arg(24)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunPrintingRatios(argc, argv,
                                  {{"clips_vs_swings_24", "BM_Clips/24", "BM_Swings/24"},
                                   {"clips_vs_swings_300", "BM_Clips/300", "BM_Swings/300"}});
}

// What spawning and destroying cost per object as the scene grows. Each round creates 100
// objects with a renderer, a collider, an audio source and an interface element, runs a frame
// (physics step, audio, interface layout as a window lays it out), destroys them and runs
// another frame. The same frames without the spawning are timed beside it and taken off, so
// what is left is the spawning itself. The background scene holds the same kinds of
// components (renderers on all; colliders, sounds and interface elements on some) in scenes
// of 1k, 10k and 50k objects: the cost per spawned object must not grow with them.
//
// Prints a table and `spawn_cost_ratio_50k_vs_1k = X` (goal: at most 1.2).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/graphics.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/store.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"

namespace zv {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSpawned = 100;
constexpr double kDt = 1.0 / 50.0;  // one physics step per frame

struct Quiet : Log {
  Quiet() { SilenceStderr(); }
};

struct World {
  Quiet log;
  std::unique_ptr<Store> store = Store::OpenInMemory(log);
  Engine engine{log, *store};
  UiSystem* ui = nullptr;
  MeshPtr mesh = MeshBuilder("box").Box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1}).Build();
  MaterialPtr material = std::make_shared<Material>();
  GameObject* canvas = nullptr;

  explicit World(int background) {
    engine.AddService<PhysicsWorld>();
    engine.AddService<Graphics>(engine);
    engine.AddService<AudioDevice>(engine, false);
    ui = engine.AddService<UiSystem>(engine);
    engine.RegisterScene(0, [this, background](Scene& s) {
      canvas = s.CreateObject("Canvas");
      canvas->AddComponent<UiRect>()->size = {1920, 1080};
      for (int i = 0; i < background; ++i) {
        GameObject* o = s.CreateObject("prop_" + std::to_string(i));
        o->transform().set_position(
            {static_cast<float>(i % 300) * 3.0f, 0, static_cast<float>(i / 300) * 3.0f});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->shared_material = material;
        r->is_static = true;
        if (i % 4 == 0) o->AddComponent<BoxCollider>();
        if (i % 10 == 0) o->AddComponent<AudioSource>()->clip = "coin";
        if (i % 500 == 0) {
          GameObject* label = s.CreateObject("label", canvas);
          label->AddComponent<UiRect>();
          label->AddComponent<UiText>()->text = "label";
        }
      }
    });
    engine.LoadSceneNow(0);
    Frame();
  }

  void Frame() {
    engine.Frame(kDt);
    ui->Layout(1920, 1080);
  }

  void Spawn(std::vector<GameObject*>& out) {
    Scene& s = engine.scene();
    for (int i = 0; i < kSpawned; ++i) {
      GameObject* o = s.CreateObject("spawned");
      o->transform().set_position({static_cast<float>(i), 1, -5});
      auto* r = o->AddComponent<MeshRenderer>();
      r->mesh = mesh;
      r->shared_material = material;
      auto* c = o->AddComponent<SphereCollider>();
      c->is_trigger = true;
      o->AddComponent<AudioSource>()->clip = "coin";
      GameObject* badge = s.CreateObject("badge", o);
      badge->AddComponent<UiRect>();
      badge->AddComponent<UiImage>();
      out.push_back(o);
    }
  }
};

// Microseconds per spawned object (created, stepped, destroyed), the idle frames taken off.
double CostPerObject(int background, int rounds) {
  World w(background);
  std::vector<GameObject*> spawned;
  auto spawn_round = [&] {
    spawned.clear();
    w.Spawn(spawned);
    w.Frame();
    for (GameObject* o : spawned) w.engine.scene().Destroy(o);
    w.Frame();
  };
  auto idle_round = [&] {
    w.Frame();
    w.Frame();
  };
  for (int i = 0; i < 5; ++i) spawn_round();  // warm the pools and lists
  // Rounds with and without spawning alternate, so both see the same machine; the median of
  // several batches keeps a shared machine's hiccups out.
  std::vector<double> spawn_us, idle_us, extra_us;
  for (int batch = 0; batch < 9; ++batch) {
    double spawn = 0, idle = 0;
    for (int i = 0; i < rounds; ++i) {
      auto t0 = Clock::now();
      spawn_round();
      auto t1 = Clock::now();
      idle_round();
      auto t2 = Clock::now();
      spawn += std::chrono::duration<double, std::micro>(t1 - t0).count();
      idle += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    spawn_us.push_back(spawn / rounds);
    idle_us.push_back(idle / rounds);
    extra_us.push_back((spawn - idle) / rounds);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("  %6d objects: spawn round %8.1f us, idle frames %8.1f us\n", background,
              median(spawn_us), median(idle_us));
  return std::max(0.0, median(extra_us)) / kSpawned;
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  std::printf(
      "spawn_bench: create + destroy %d objects (renderer, collider, audio source, "
      "interface element) per round\n",
      zv::kSpawned);
  const int sizes[] = {1000, 10000, 50000};
  double cost[3];
  for (int i = 0; i < 3; ++i) cost[i] = zv::CostPerObject(sizes[i], rounds);
  for (int i = 0; i < 3; ++i)
    std::printf("spawn_cost_per_object_%dk_us = %.2f\n", sizes[i] / 1000, cost[i]);
  std::printf("spawn_cost_ratio_10k_vs_1k = %.2f\n", cost[1] / cost[0]);
  std::printf("spawn_cost_ratio_50k_vs_1k = %.2f\n", cost[2] / cost[0]);
  return 0;
}

// The headless city frame with its streets full: the spawner at its maxima (pedestrians and
// traffic cars) around the player and the ten talking pairs nearest to it kept talking, so every
// kind of walker is in the frame (logic, navigation and physics: nothing is drawn headless).
// Reports the frame's time and its heap allocations: over all frames, and over the quiet frames,
// in which nothing was spawned nor started (building a walker or a car from its template
// allocates, and so does its components' first frame; the spawner tops up whoever walked out
// of reach), and over the still frames, in which no object at all was made or removed.
// Allocations are the game thread's: C++ new and the C allocator (Bullet's and Detour's)
// alike. Prints the frame's ratio to its 2 ms budget. With --where, prints the call stacks of
// the still frames' allocations, if any.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "../alloc/alloc_tracker.h"
#include "../support/headless_city.h"
#include "../support/ratio_main.h"
#include "citylife/AICharacterControl.h"
#include "citylife/ambient_actors.h"
#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/nav/nav_agents.h"
#include "scenes/city/city_objects.h"

namespace {

constexpr int kTalkingPairs = 10;
constexpr float kNear = 140;  // metres: inside the distance past which unseen walkers go
bool g_where = false;         // print the still frames' allocations' call stacks

long Allocations() { return bench::alloc::Now().total(); }

struct City : bench::HeadlessCity {
  zv::TrafficSpawner* spawner = nullptr;
  int talking = 0;
  City() {
    spawner = engine->scene().Find("traffic_spawner")->GetComponent<zv::TrafficSpawner>();
    engine->Frame(1.0 / 60);  // the talking pairs stand up on their markers' first frame
    // Ten pairs near the player talk for as long as the bench runs (a pair talks 12 to 44 s;
    // those far away are removed unseen): the city's own nearest ones, and more standing on
    // pavements around the player when the city has fewer near its start.
    const zv::Vec3 player = engine->scene().Find("main_character_man")->transform().position();
    const auto near = [&] {
      std::vector<zv::game::AICharacterControl*> out;
      for (zv::GameObject* o : engine->scene().FindAllWithTag("Human")) {
        auto* ai = o->GetComponent<zv::game::AICharacterControl>();
        if (ai && ai->talk_mode && zv::Distance(o->transform().position(), player) < kNear)
          out.push_back(ai);
      }
      return out;
    };
    const zv::NavMesh* mesh = zv::NavService::Of(*engine).mesh();
    for (int added = 0; near().size() < 2 * kTalkingPairs && added < 4 * kTalkingPairs;) {
      AddPair(*mesh, player, added++);
      engine->Frame(1.0 / 60);
    }
    std::vector<zv::game::AICharacterControl*> talkers = near();
    std::sort(talkers.begin(), talkers.end(), [&](auto* a, auto* b) {
      return zv::Distance(a->transform().position(), player) <
             zv::Distance(b->transform().position(), player);
    });
    for (auto* ai : talkers) {
      if (talking < 2 * kTalkingPairs) ai->talk_timer = 1e6f, ++talking;
    }
    // Past start-up: the spawner full, the lists grown to what they need.
    for (int i = 0; i < 60 * 30; ++i) engine->Frame(1.0 / 60);
  }
  // A talking pair's marker on the walking area 30 to 100 m from `centre`, in the k-th of a
  // round of ten directions.
  void AddPair(const zv::NavMesh& mesh, zv::Vec3 centre, int k) {
    for (float r = 30; r < 100; r += 5) {
      const float a = 0.6283185f * static_cast<float>(k) + 0.3f * static_cast<float>(k / 10);
      zv::Vec3 at;
      if (!mesh.SamplePosition(centre + zv::Vec3(std::cos(a) * r, 0, std::sin(a) * r), 4,
                               zv::kNavMaskWalk, &at))
        continue;
      zv::Scene& s = engine->scene();
      zv::GameObject* marker = s.CreateObject("bench_talk_marker");
      auto* talk = marker->AddComponent<zv::game::AICharacters_talk>();
      talk->humansPrefabs = zv::city::PedestrianTemplates();
      for (float side : {-1.0f, 1.0f}) {
        zv::GameObject* p = s.CreateObject("bench_talk_point", marker);
        p->transform().set_position(at + zv::Vec3(0.55f * side, 0, 0));
        p->transform().set_euler_angles({0, side < 0 ? 90.0f : -90.0f, 0});
        (side < 0 ? talk->AI_1_point : talk->AI_2_point) = p;
      }
      return;
    }
  }
  int StillTalking() const {
    int n = 0;
    for (zv::GameObject* o : engine->scene().FindAllWithTag("Human")) {
      auto* ai = o->GetComponent<zv::game::AICharacterControl>();
      n += ai && ai->enabled() && ai->talk_mode;
    }
    return n;
  }
};

// Sorts frames: a quiet frame follows a frame without a spawn and makes none itself (a copy's
// components start in the frame after it was made); a still frame is a quiet one in which,
// and in the frame before, no object at all was made or removed (a phone or a bottle taken
// out, a far walker or car removed, a body gone).
struct FrameKinds {
  explicit FrameKinds(const City& c) : city(c) { Note(); }
  // Call after each frame; returns what that frame was.
  std::pair<bool, bool> After() {
    const int spawned_was = spawned, spawned_before = spawned_prior;
    const size_t objects_was = objects, objects_before = objects_prior;
    Note();
    const bool quiet = spawned == spawned_was && spawned_was == spawned_before;
    const bool still = quiet && objects == objects_was && objects_was == objects_before;
    return {quiet, still};
  }
  void Note() {
    spawned_prior = spawned;
    objects_prior = objects;
    spawned = city.spawner->spawned_total;
    objects = city.engine->scene().object_count();
  }
  const City& city;
  int spawned = 0, spawned_prior = -1;
  size_t objects = 0, objects_prior = 0;
};

void BM_CityFrameStreetsFull(benchmark::State& state) {
  City city;
  FrameKinds kinds(city);
  long frames = 0, allocations = 0, quiet_frames = 0, quiet_allocations = 0, still_frames = 0,
       still_allocations = 0;
  for (auto _ : state) {
    const long before = Allocations();
    city.engine->Frame(1.0 / 60);
    const long made = Allocations() - before;
    const auto [quiet, still] = kinds.After();
    allocations += made;
    ++frames;
    quiet_frames += quiet;
    quiet_allocations += quiet ? made : 0;
    still_frames += still;
    still_allocations += still ? made : 0;
  }
  const auto per = [](long n, long d) {
    return static_cast<double>(n) / static_cast<double>(std::max(d, 1L));
  };
  state.counters["pedestrians"] = city.spawner->pedestrians;
  state.counters["max_pedestrians"] = city.spawner->max_pedestrians;
  state.counters["cars"] = city.spawner->cars;
  state.counters["max_cars"] = city.spawner->max_cars;
  state.counters["talking"] = city.StillTalking();
  state.counters["agents"] = static_cast<double>(zv::NavService::Of(*city.engine).agent_count());
  state.counters["allocs_per_frame"] = per(allocations, frames);
  state.counters["allocs_per_quiet_frame"] = per(quiet_allocations, quiet_frames);
  state.counters["allocs_per_still_frame"] = per(still_allocations, still_frames);
  state.counters["quiet_share"] = per(quiet_frames, frames);
  state.counters["still_share"] = per(still_frames, frames);
}
BENCHMARK(BM_CityFrameStreetsFull)->Iterations(3000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// The city runs the same on every start (its seed is fixed): a first run sorts the frames, a
// second records the call stacks of the allocations made in the still ones.
void PrintStillFramesAllocations(int frames) {
  std::vector<char> still;
  {
    City city;
    FrameKinds kinds(city);
    for (int i = 0; i < frames; ++i) {
      city.engine->Frame(1.0 / 60);
      still.push_back(kinds.After().second);
    }
  }
  City city;
  long made = 0, stills = 0;
  for (int i = 0; i < frames; ++i) {
    const long before = Allocations();
    bench::alloc::SetRecording(still[size_t(i)] != 0);
    city.engine->Frame(1.0 / 60);
    bench::alloc::SetRecording(false);
    if (still[size_t(i)]) made += Allocations() - before, ++stills;
    if ((i + 1) % 1000 == 0) {
      std::printf("frames %d to %d: %ld allocations in %ld still frames\n", i - 998, i + 1, made,
                  stills);
      made = stills = 0;
    }
  }
  bench::alloc::PrintRecordedStacks(30, 14);
}

}  // namespace

int main(int argc, char** argv) {
  bench::alloc::CountThisThread();
  // --where is ours; the rest are the benchmark library's.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--where") == 0) {
      g_where = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  return bench::RunThenPrint(kept, argv, [](const bench::RatioReporter& reporter) {
    const double frame = reporter.Seconds("BM_CityFrameStreetsFull");
    if (frame > 0) {
      std::printf("city_frame_streets_full_vs_2ms_goal_ratio = %.2f (%.1f us)\n", frame / 2e-3,
                  frame * 1e6);
    }
    if (g_where) PrintStillFramesAllocations(6000);
  });
}

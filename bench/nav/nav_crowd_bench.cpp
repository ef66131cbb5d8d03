// The city's navigation: 300 walkers on its mesh, stepped by our NavService (the crowd's update
// and the agents' bookkeeping: teleports noticed, positions written to their objects) against a
// raw dtCrowd holding the same agents with the same parameters, positions and targets, stepped
// alone; and the baked mesh loaded (with the key check of its inputs, as the city does at start)
// against building it from the same geometry. Prints both ratios against their goals: the crowd
// within 1.2 times the raw one, the load within a hundredth of the build.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "../support/ratio_main.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/nav/nav_agents.h"
#include "platform/store/store.h"
#include "scenes/city/city_navigation.h"

namespace {

constexpr int kAgents = 300;
constexpr float kStep = 1.0f / 60;
constexpr int kSteps = 600;  // 10 s of walking per run; each run starts from the same state

const std::shared_ptr<const zv::NavMesh>& Mesh() {
  static zv::Log log;
  static const std::shared_ptr<const zv::NavMesh> mesh = [] {
    log.SilenceStderr();
    return zv::city::CityNavMesh(log);
  }();
  return mesh;
}

// Start and goal of every walker: points of the walking area drawn over the mesh's box, each
// goal 20 to 60 m from its start, the same for both sides.
struct Walk {
  zv::Vec3 from, to;
};
const std::vector<Walk>& Walks() {
  static const std::vector<Walk> walks = [] {
    const zv::NavMesh& mesh = *Mesh();
    zv::Vec3 lo(1e9f), hi(-1e9f);
    for (const zv::Vec3& v : mesh.vertices()) lo = glm::min(lo, v), hi = glm::max(hi, v);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(lo.x, hi.x), z(lo.z, hi.z), turn(0, 6.2831853f),
        reach(20, 60);
    std::vector<Walk> out;
    while (out.size() < kAgents) {
      Walk w;
      if (!mesh.SamplePosition({x(rng), lo.y, z(rng)}, 8, zv::kNavMaskWalk, &w.from)) continue;
      const float a = turn(rng), r = reach(rng);
      const zv::Vec3 want = w.from + zv::Vec3(std::cos(a) * r, 0, std::sin(a) * r);
      if (!mesh.SamplePosition(want, 8, zv::kNavMaskWalk, &w.to)) continue;
      out.push_back(w);
    }
    return out;
  }();
  return walks;
}

// Our side: an engine with the navigation service and one object with an agent per walker, as
// a pedestrian template makes them.
struct Ours {
  zv::Log log;
  std::unique_ptr<zv::Store> store;
  std::unique_ptr<zv::Engine> engine;
  zv::NavService* nav = nullptr;
  Ours() {
    log.SilenceStderr();
    store = zv::Store::OpenInMemory(log);
    engine = std::make_unique<zv::Engine>(log, *store, 3);
    nav = &zv::NavService::Of(*engine);
    nav->SetMesh(Mesh());
    engine->RegisterScene(0, [](zv::Scene& s) {
      for (const Walk& w : Walks()) {
        zv::GameObject* o = s.CreateObject("walker");
        o->transform().set_position(w.from);
        auto* agent = o->AddComponent<zv::NavAgent>();
        agent->radius = 0.3f;
        agent->stoppingDistance = 0.5f;
        agent->set_speed(1.4f);
      }
    });
    engine->LoadSceneNow(0);
    engine->Frame(kStep);  // the agents' first frame places them in the crowd
    size_t i = 0;
    for (zv::GameObject* o : engine->scene().objects())
      o->GetComponent<zv::NavAgent>()->SetDestination(Walks()[i++].to);
  }
};

// The raw side: a dtCrowd of its own on the same mesh, agents made as NavAgent makes them.
struct Raw {
  dtCrowd* crowd = dtAllocCrowd();
  Raw() {
    const zv::NavMesh& mesh = *Mesh();
    crowd->init(zv::NavService::kMaxAgents, 1.0f, mesh.detour());
    crowd->getEditableFilter(0)->setIncludeFlags(zv::kNavMaskWalk);
    const dtQueryFilter* filter = crowd->getFilter(0);
    dtNavMeshQuery* query = mesh.query();
    const float extents[3] = {2, 4, 2};
    for (const Walk& w : Walks()) {
      dtCrowdAgentParams p{};
      p.radius = 0.3f;
      p.height = 1.8f;
      p.maxAcceleration = 8;
      p.maxSpeed = 1.4f;
      p.collisionQueryRange = p.radius * 12;
      p.pathOptimizationRange = p.radius * 30;
      p.separationWeight = 2;
      p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                      DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
      const float at[3] = {w.from.x, w.from.y, w.from.z};
      const int index = crowd->addAgent(at, &p);
      // The same target as NavAgent asks for: the goal's polygon, or the end of a leg of at
      // most 128 polygons toward it.
      const float goal[3] = {w.to.x, w.to.y, w.to.z};
      dtPolyRef ref = 0;
      float nearest[3];
      query->findNearestPoly(goal, extents, filter, &ref, nearest);
      dtPolyRef path[128];
      int count = 0;
      const dtCrowdAgent* a = crowd->getAgent(index);
      query->findPath(a->corridor.getFirstPoly(), ref, a->npos, nearest, filter, path, &count, 128);
      if (count > 0 && path[count - 1] != ref) {
        ref = path[count - 1];
        query->closestPointOnPoly(ref, goal, nearest, nullptr);
      }
      crowd->requestMoveTarget(index, ref, nearest);
    }
  }
  ~Raw() { dtFreeCrowd(crowd); }
};

void BM_OurCrowd300(benchmark::State& state) {
  Ours ours;
  for (auto _ : state) ours.nav->Step(kStep);
  state.counters["agents"] = static_cast<double>(ours.nav->agent_count());
}
BENCHMARK(BM_OurCrowd300)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void BM_RawDtCrowd300(benchmark::State& state) {
  Raw raw;
  for (auto _ : state) raw.crowd->update(kStep, nullptr);
  int active = 0;
  for (int i = 0; i < raw.crowd->getAgentCount(); ++i) active += raw.crowd->getAgent(i)->active;
  state.counters["agents"] = active;
}
BENCHMARK(BM_RawDtCrowd300)->Iterations(kSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);

const zv::NavGeometry& Geometry() {
  static const zv::NavGeometry g = zv::city::CityNavGeometry();
  return g;
}

void BM_BuildCityNavMesh(benchmark::State& state) {
  zv::Log log;
  log.SilenceStderr();
  for (auto _ : state) {
    auto mesh = zv::NavMesh::Build(Geometry(), zv::city::CityNavSettings(), log);
    benchmark::DoNotOptimize(mesh);
  }
}
BENCHMARK(BM_BuildCityNavMesh)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_LoadCityNavMesh(benchmark::State& state) {
  for (auto _ : state) {
    const uint64_t key = zv::NavMesh::Key(Geometry(), zv::city::CityNavSettings());
    auto mesh = zv::NavMesh::Load(zv::city::BakedCityNavMeshPath(), key);
    if (!mesh) state.SkipWithError("no baked mesh beside the build");
    benchmark::DoNotOptimize(mesh);
  }
}
BENCHMARK(BM_LoadCityNavMesh)->Iterations(10)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunThenPrint(argc, argv, [](const bench::RatioReporter& reporter) {
    bench::PrintRatio(reporter, {"crowd_ours_vs_raw_dtcrowd_ratio (goal <= 1.2)", "BM_OurCrowd300",
                                 "BM_RawDtCrowd300"});
    const double load = reporter.Seconds("BM_LoadCityNavMesh");
    const double build = reporter.Seconds("BM_BuildCityNavMesh");
    if (load > 0 && build > 0) {
      std::printf(
          "navmesh_load_vs_build_ratio (goal <= 0.01) = %.4f = 1/%.0f (%.2f ms / %.0f ms)\n",
          load / build, build / load, load * 1e3, build * 1e3);
    }
  });
}

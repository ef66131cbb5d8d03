// The city's people: where its navigation mesh lets them walk, and the kit's spawner keeping
// the streets around the player peopled as pedestrians come, go and die.
#include <gtest/gtest.h>

#include "city_test_support.h"
#include "citylife/AICharacterControl.h"
#include "platform/carkit/traffic_spawner.h"
#include "platform/engine/game_object.h"
#include "platform/nav/nav_agents.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "scenes/city/city_geometry.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_navigation.h"
#include "scenes/city/city_objects.h"

namespace zv::city {
namespace {

// Takes the cross product of each edge with the vector from its start to `p`; a negative value
// puts `p` on the right of that edge, so outside. With a = (0,0), b = (10,0), p = (5,-1) it is 10
// * -1 - 0 * 5 = -10: outside. The corners must run counter-clockwise in plan, and exactly four
// are read. A point on an edge gives 0 and counts as inside.
bool Inside(const std::vector<Vec2>& c, Vec2 p) {
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 a = c[i], b = c[(i + 1) % 4];
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
  }
  return true;
}

TEST(CityNavigation, WalkersKeepToPavementsCrossingsAndOpenGround) {
  Log log;
  log.SilenceStderr();
  const auto mesh = CityNavMesh(log);
  ASSERT_TRUE(mesh);
  const PlanGeometry& geo = ThePlanGeometry();
  // Plan points are 2D: their y is the world's z, and every probe below takes its height from
  // here.
  const float y = geo.plan().ground_height;
  Vec3 at;
  int roads = 0;
  for (const RoadGeometry& r : geo.roads) {
    // The middle of every stretch between junctions is road, never walking area.
    for (float s = 10; s < r.length - 10; s += 25) {
      const Vec2 p = r.At(s);
      bool by_crossing = false;
      for (const Crossing& c : geo.crossings)
        by_crossing = by_crossing || glm::length((c.from + c.to) * 0.5f - p) < 8;
      // Crossings are walkable, so a probe beside one would rightly find walking ground; stretches
      // near junctions and bridges are left out too.
      if (by_crossing || r.InJunction(s - 8, s + 8) || geo.OnBridge(p, 6)) continue;
      const float half = r.plan->carriageway_half_width();
      // The search stops 0.8 short of the carriageway's edge: for a half width of 4 it reaches
      // 3.2. A hit therefore means walking ground lies on the road itself, not on the pavement
      // beside it.
      EXPECT_FALSE(mesh->SamplePosition({p.x, y, p.y}, half - 0.8f, kNavMaskWalk, &at))
          << r.plan->name << " at " << s << ": " << at.x << "," << at.z << " from " << p.x << ","
          << p.y;
      // The same point must be on the mesh once all areas count, which shows the miss above comes
      // from the area mask and not from a hole in the mesh.
      EXPECT_TRUE(mesh->SamplePosition({p.x, y, p.y}, 1.0f, kNavMaskAll, &at)) << r.plan->name;
      ++roads;
    }
  }
  // Guards against the skips above leaving nothing tested.
  EXPECT_GT(roads, 100);
  for (const Crossing& c : geo.crossings) {
    const Vec2 m = (c.from + c.to) * 0.5f;
    EXPECT_TRUE(mesh->SamplePosition({m.x, y, m.y}, 0.5f, kNavMaskWalk, &at));
  }
  for (const PavementPiece& p : geo.pavements) {
    const Vec2 m = (p.from + p.to) * 0.5f;
    if (glm::length(p.to - p.from) < 6) continue;
    EXPECT_TRUE(mesh->SamplePosition({m.x, y, m.y}, 1.0f, kNavMaskWalk, &at));
  }
  // From inside every building the nearest walking point is outside it.
  const CityLayout& layout = TheCityLayout();
  int buildings = 0;
  for (const LayoutEntry& e : layout.entries) {
    const LayoutKind& k = layout.kinds[static_cast<size_t>(e.kind)];
    if (k.group != LayoutGroup::kBuildings || k.footprint.empty()) continue;
    const std::vector<Vec2> c = layout.Corners(e);
    // Opposite corners give the middle of the footprint.
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    if (mesh->SamplePosition({centre.x, y, centre.y}, 30, kNavMaskAll, &at)) {
      EXPECT_FALSE(Inside(c, {at.x, at.z}))
          << k.mesh->name << " at " << centre.x << "," << centre.y;
    }
    ++buildings;
  }
  EXPECT_GT(buildings, 50);
}

TEST(CityNavigation, ABakedFileIsUsedOnlyWhenItMatches) {
  Log log;
  LogCapture capture(log);
  log.SilenceStderr();
  const auto dir = std::filesystem::temp_directory_path() / "zv_city_nav_test";
  // Clears what an interrupted run may have left: `copy_file` without an overwrite option fails
  // when its target exists.
  std::filesystem::remove_all(dir);
  const auto file = dir / "city.navmesh";
  const NavGeometry g = CityNavGeometry();
  const uint64_t key = NavMesh::Key(g, CityNavSettings());
  // A wrong key, a damaged file, a file from another city: none loads.
  EXPECT_FALSE(NavMesh::Load(BakedCityNavMeshPath(), key ^ 1));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(BakedCityNavMeshPath(), file);
  // The whole copy must load first, so that the failure after halving it can only come from the
  // lost half.
  EXPECT_TRUE(NavMesh::Load(file, key));
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  EXPECT_FALSE(NavMesh::Load(file, key));
  std::filesystem::remove_all(dir);
}

struct CityPeople : ::testing::Test {
  void SetUp() override {
    t.log.SilenceStderr();
    testing::LoadCity(t);
    spawner = t.scene().Find("traffic_spawner")->GetComponent<TrafficSpawner>();
  }
  int Spawned() {
    int n = 0;
    for (GameObject* o : t.scene().FindAllWithTag("Human"))
      n += o->GetComponent<SpawnedByTraffic>() != nullptr;
    return n;
  }
  // Still out in the city: neither destroyed nor put away in the spawner's pool.
  static bool Out(const ObjectRef& r) { return r.get() && r.get()->activeInHierarchy(); }
  zv::testing::TestEngine t;
  TrafficSpawner* spawner = nullptr;
};

TEST_F(CityPeople, TheSpawnerFillsAroundThePlayerAndFollowsDespawnsAndDeaths) {
  ASSERT_TRUE(spawner);
  EXPECT_EQ(spawner->max_pedestrians, kCityPedestrians);
  GameObject* player = t.scene().Find("main_character_man");
  const Vec3 start = player->transform().position();
  t.Run(10, 0.05);
  EXPECT_EQ(spawner->pedestrians, spawner->max_pedestrians);
  EXPECT_EQ(Spawned(), spawner->pedestrians);
  for (GameObject* o : t.scene().FindAllWithTag("Human")) {
    if (!o->GetComponent<SpawnedByTraffic>()) continue;
    const Vec3 d = o->transform().position() - start;
    EXPECT_LT(glm::length(Vec2(d.x, d.z)), spawner->ring_max + 20) << o->name();
    EXPECT_TRUE(o->GetComponent<NavAgent>()->isOnNavMesh()) << o->name();
  }
  // A hard hit kills one: its body stays 10 s and the count follows when it goes.
  GameObject* victim = nullptr;
  for (GameObject* o : t.scene().FindAllWithTag("Human"))
    if (o->GetComponent<SpawnedByTraffic>()) victim = o;
  ASSERT_TRUE(victim);
  ObjectRef gone = victim;
  Collision hit;
  hit.tag = "Vehicle";
  hit.rigidbody = t.scene().Find("main_game_car")->GetComponent<RigidBody>();
  hit.velocity = {15, 0, 0};
  victim->GetComponent<game::AICharacterControl>()->OnCollisionEnter(hit);
  t.Run(1, 0.05);
  EXPECT_TRUE(Out(gone));
  EXPECT_EQ(spawner->pedestrians, spawner->max_pedestrians);
  t.Run(10, 0.05);
  EXPECT_FALSE(Out(gone));
  EXPECT_EQ(Spawned(), spawner->pedestrians);
  EXPECT_LE(spawner->pedestrians, spawner->max_pedestrians);
  // Far away, every one left behind is removed and the streets there fill instead (with
  // people brought back from the pool: those out again stand around the player).
  std::vector<ObjectRef> before;
  for (GameObject* o : t.scene().FindAllWithTag("Human"))
    if (o->GetComponent<SpawnedByTraffic>()) before.push_back(o);
  const Vec3 there = start + Vec3(-600, 0, 0);
  player->transform().set_position(there);
  t.Run(12, 0.05);
  int back = 0;
  for (const ObjectRef& r : before) {
    if (!Out(r)) continue;
    ++back;
    const Vec3 d = r.get()->transform().position() - there;
    EXPECT_LT(glm::length(Vec2(d.x, d.z)), spawner->ring_max + 20) << r.get()->name();
    EXPECT_TRUE(r.get()->GetComponent<NavAgent>()->isOnNavMesh()) << r.get()->name();
  }
  EXPECT_GT(back, 0) << "the new streets are peopled from the pool";
  // And those brought back walk like the rest.
  std::vector<std::pair<ObjectRef, Vec3>> walkers;
  for (const ObjectRef& r : before)
    if (Out(r)) walkers.emplace_back(r, r.get()->transform().position());
  t.Run(6, 0.05);
  int walked = 0;
  for (const auto& [r, at] : walkers)
    walked += Out(r) && glm::length(r.get()->transform().position() - at) > 1.0f ? 1 : 0;
  EXPECT_GE(walked * 2, static_cast<int>(walkers.size())) << "most walk on";
  EXPECT_EQ(Spawned(), spawner->pedestrians);
  EXPECT_GT(spawner->pedestrians, 0);
}

// The console finds people by name: every one of them, spawned or standing in a pair, has a
// name of its own.
TEST_F(CityPeople, EveryPersonHasANameOfItsOwn) {
  t.Run(6, 0.05);
  int people = 0, paired = 0;
  for (GameObject* o : t.scene().FindAllWithTag("Human")) {
    ++people;
    paired += o->GetComponent<SpawnedByTraffic>() == nullptr;
    // `Find` returns a single object, so when two share a name the check fails for at least one of
    // them.
    EXPECT_EQ(t.scene().Find(o->name()), o) << o->name();
  }
  EXPECT_GE(paired, 10) << "the pairs near the start";
  // People less pairs are the spawned ones, so at least 10 of those are required.
  EXPECT_GE(people, paired + 10) << "and the spawner's";
}

}  // namespace
}  // namespace zv::city

/*
 * Builds navigation meshes from a street and from a strip with walls, then checks point sampling,
 * saving and loading, and agents that walk over many frames. The agent tests load a scene, hand
 * the mesh to the engine's NavService, and only then create agents and step once before giving a
 * destination. From there they judge an agent by its object's position between frames and by the
 * path state it reports. Lengths are in metres and a frame lasts 1/60 s.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/game_object.h"
#include "platform/nav/nav_agents.h"
#include "platform/nav/nav_mesh.h"
#include "support/nav_street.h"
#include "support/test_engine.h"

namespace zv {
namespace {

NavGeometry Street() { return testing::NavStreet(); }
NavBuildSettings Small() { return testing::NavStreetSettings(); }

struct NavWorld {
  NavWorld() {
    mesh = NavMesh::Build(Street(), Small(), world.log);
    // The empty scene gives Spawn something to create its walkers in.
    world.Load([](Scene&) {});
    NavService::Of(world.engine).SetMesh(mesh);
  }
  NavAgent* Spawn(Vec3 at) {
    GameObject* o = world.scene().CreateObject("walker");
    // Placed before the component is added, so the agent starts out from this spot and not from
    // the origin.
    o->transform().set_position(at);
    auto* agent = o->AddComponent<NavAgent>();
    world.Step();
    return agent;
  }
  testing::TestEngine world;
  std::shared_ptr<NavMesh> mesh;
};

TEST(NavMeshTest, SamplingKeepsToTheMaskedAreasAndOffBuildings) {
  testing::TestEngine t;
  auto mesh = NavMesh::Build(Street(), Small(), t.log);
  ASSERT_NE(mesh, nullptr);
  EXPECT_GT(mesh->tile_count(), 1) << "the mesh is tiled";
  EXPECT_FALSE(mesh->vertices().empty());
  Vec3 p;
  ASSERT_TRUE(mesh->SamplePosition({45, 0, 10}, 2, kNavMaskWalk, &p));
  EXPECT_NEAR(p.x, 45, 0.5f);
  EXPECT_FALSE(mesh->SamplePosition({45, 0, 30}, 3, kNavMaskWalk, &p))
      << "the middle of the road is more than 3 m from any pavement: " << p.x << " " << p.y << " "
      << p.z;
  // The same point and reach as the failed query above, with a wider mask: the mask kept the road
  // out, not a hole in the mesh.
  EXPECT_TRUE(mesh->SamplePosition({45, 0, 30}, 3, kNavMaskAll, &p)) << "the road is meshed";
  ASSERT_TRUE(mesh->SamplePosition({30, 0, 30}, 1, kNavMaskWalk, &p)) << "the crossing is walkable";
  // No hit and a hit near the ground both pass. Only a point higher than 1 m counts as the roof.
  EXPECT_FALSE(mesh->SamplePosition({10, 12, 10}, 4, kNavMaskAll, &p) && p.y > 1)
      << "nobody walks on the roof";
  ASSERT_TRUE(mesh->SamplePosition({10, 0, 10}, 6, kNavMaskWalk, &p));
  // The query starts in the middle of the block, and its reach of 6 goes past the walls, so a
  // point is found but it must lie outside them.
  EXPECT_FALSE(p.x > 5.2f && p.x < 14.8f && p.z > 5.2f && p.z < 14.8f) << "inside the block";
  // NaN makes every ordered comparison false, so a plain range test can let it slip through. The
  // query has to fail instead.
  EXPECT_FALSE(mesh->SamplePosition({NAN, 0, 0}, 5, kNavMaskWalk, &p));
}

TEST(NavMeshTest, ABakedMeshLoadsOnlyWhenWholeAndOfTheSameKey) {
  testing::TestEngine t;
  const NavGeometry g = Street();
  auto mesh = NavMesh::Build(g, Small(), t.log);
  const auto file = std::filesystem::temp_directory_path() / "zv_nav_test.navmesh";
  // The key is computed from the geometry and the settings together. It is saved with the mesh,
  // and Load gives null for any other key, even when the file itself is whole.
  const uint64_t key = NavMesh::Key(g, Small());
  ASSERT_TRUE(mesh->Save(file, key));
  auto loaded = NavMesh::Load(file, key);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->polygon_count(), mesh->polygon_count());
  EXPECT_EQ(loaded->vertices().size(), mesh->vertices().size());

  NavBuildSettings wider = Small();
  wider.agent_radius = 0.5f;
  EXPECT_NE(NavMesh::Key(g, wider), key);
  EXPECT_EQ(NavMesh::Load(file, NavMesh::Key(g, wider)), nullptr) << "stale";
  {
    // Opened for both reading and writing, because writing alone would empty the file. One byte is
    // replaced, and the inner scope closes the file before it is loaded again.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(200);
    f.put('\x5a');
  }
  EXPECT_EQ(NavMesh::Load(file, key), nullptr) << "damaged";
  // The cut also drops the changed byte at offset 200, so this failure comes from the length and
  // not from the damage above.
  std::filesystem::resize_file(file, 100);
  EXPECT_EQ(NavMesh::Load(file, key), nullptr) << "cut short";
  std::filesystem::remove(file);
  EXPECT_EQ(NavMesh::Load(file, key), nullptr) << "missing";
}

TEST(NavAgentTest, AnAgentCrossesTheRoadAtTheCrossingAndStopsAtItsDestination) {
  NavWorld w;
  // Start and goal share x = 45 on opposite pavements, while the crossing is at x = 30. A straight
  // path would cross the road 15 m away from it.
  NavAgent* agent = w.Spawn({45, 0, 15});
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({45, 0, 50}));
  w.world.Step();
  float worst_road = 0;
  // At most 3600 frames, one minute of simulated time. A pending path counts as not yet arrived,
  // whatever the remaining distance says.
  for (int i = 0; i < 60 * 60 && (agent->pathPending() || agent->remainingDistance() > 0.3f); ++i) {
    w.world.Step();
    const Vec3 p = agent->transform().position();
    // Keeps the largest sideways distance from the crossing's middle while on the road: at x =
    // 31.5 it is 1.5. It would stay 0 for an agent that never crossed, which is why the end
    // position is checked as well.
    if (p.z > 26 && p.z < 34) worst_road = std::max(worst_road, std::abs(p.x - 30));
  }
  const Vec3 end = agent->transform().position();
  EXPECT_NEAR(end.x, 45, 0.5f);
  EXPECT_NEAR(end.z, 50, 0.5f);
  EXPECT_LT(worst_road, 2.5f) << "on the road only at the crossing";
}

TEST(NavAgentTest, AStoppedAgentStandsAndGoesOnWhenReleased) {
  NavWorld w;
  NavAgent* agent = w.Spawn({40, 0, 10});
  agent->SetDestination({55, 0, 10});
  w.world.Run(1);
  EXPECT_GT(glm::length(agent->desiredVelocity()), 0.5f);
  // Another walker heads straight through the stopped one: it goes round, the stopped one
  // is not pushed.
  NavAgent* other = w.Spawn({44, 0, 10.3f});
  other->SetDestination({36, 0, 10.3f});
  agent->set_isStopped(true);
  // Read after the stop and after Spawn's own Step, during which this agent was still walking. An
  // earlier reading would take that movement for a push.
  const Vec3 held = agent->transform().position();
  for (int i = 0; i < 240; ++i) {
    w.world.Step();
    ASSERT_LT(glm::length(agent->transform().position() - held), 1e-4f) << "frame " << i;
    ASSERT_EQ(glm::length(agent->desiredVelocity()), 0);
    ASSERT_FALSE(agent->pathPending());
  }
  EXPECT_LT(other->transform().position().x, 40) << "the other walked past";
  const float left = agent->remainingDistance();
  agent->set_isStopped(false);
  EXPECT_GT(glm::length(agent->desiredVelocity()), 0.5f) << "it wants to walk at once";
  EXPECT_FALSE(agent->pathPending()) << "the path was kept";
  // The farthest an agent can go in one frame at full speed: 0.05 at a speed of 3, for example.
  // The checks below allow 1 percent more for rounding.
  const float step = agent->speed() / 60.0f;
  Vec3 at = agent->transform().position();
  float first = 0;
  for (int i = 0; i < 120; ++i) {
    w.world.Step();
    const Vec3 now = agent->transform().position();
    const float moved = glm::length(now - at);
    if (i == 0) first = moved;
    ASSERT_LT(moved, step * 1.01f) << "no leap, frame " << i;
    ASSERT_GT(now.x, at.x - 1e-4f) << "toward the destination, frame " << i;
    at = now;
  }
  EXPECT_LT(first, step * 0.5f) << "it starts from rest";
  EXPECT_LT(agent->remainingDistance(), left - 2) << "the same path, resumed";
  EXPECT_NEAR(agent->destination().x, 55, 1e-4f);
}

// Whatever walks an agent's figure reads the agent before the crowd moves it: it stands the
// figure while the path is pending, when no velocity is wanted and within the stopping
// distance. A crowd stopped, released, arriving and sent on again along a path that winds
// between walls never moves an agent in such a frame (the figure would slide).
TEST(NavAgentTest, AnAgentMovesOnlyWhenItsWalkerWalks) {
  testing::TestEngine world;
  NavGeometry g;
  g.AddQuad({0, 0, 0}, {40, 0, 0}, {40, 0, 12}, {0, 0, 12}, kNavWalk);
  // Nine walls at x = 4, 8 and so on up to 36, placed in turn at z = 8 and z = 4, so the path has
  // to weave.
  for (int i = 0; i < 9; ++i) g.AddBox({4.0f + i * 4, i % 2 ? 4.0f : 8.0f}, {0.5f, 4}, 0, 0, 3);
  std::shared_ptr<const NavMesh> mesh = NavMesh::Build(g, Small(), world.log);
  world.Load([](Scene&) {});
  NavService::Of(world.engine).SetMesh(mesh);
  constexpr int kCount = 16;
  std::vector<NavAgent*> agents;
  for (int i = 0; i < kCount; ++i) {
    GameObject* o = world.scene().CreateObject("walker");
    // A grid of four by four: agent 6 stands in column 2 and row 1, at x = 2.4 and z = 4.5. The
    // last column is at x = 3.1, still short of the first wall.
    o->transform().set_position({1.0f + float(i % 4) * 0.7f, 0, 2.0f + float(i / 4) * 2.5f});
    auto* agent = o->AddComponent<NavAgent>();
    agent->stoppingDistance = 0.5f;
    agents.push_back(agent);
  }
  world.Step();
  float slid[kCount] = {};
  float walked[kCount] = {};
  const auto run = [&](double seconds) {
    for (int f = 0; f < int(seconds * 60); ++f) {
      Vec3 before[kCount];
      bool stands[kCount];
      for (int i = 0; i < kCount; ++i) {
        NavAgent* a = agents[size_t(i)];
        before[i] = a->transform().position();
        // Taken before the Step, since that is what a figure's walker sees in the frame. Read
        // afterwards, it would describe the next frame and put the movement in the wrong sum.
        stands[i] = a->pathPending() || glm::length(a->desiredVelocity()) < 0.05f ||
                    a->remainingDistance() <= a->stoppingDistance;
      }
      world.Step();
      for (int i = 0; i < kCount; ++i) {
        const float d = glm::length(agents[size_t(i)]->transform().position() - before[i]);
        (stands[i] ? slid[i] : walked[i]) += d;
      }
    }
  };
  // Each agent gets its own goal, 0.6 m from the next, from z = 1 to z = 10, so they need not
  // fight over one spot.
  for (int i = 0; i < kCount; ++i) agents[size_t(i)]->SetDestination({39, 0, 1.0f + i * 0.6f});
  run(2);
  for (NavAgent* a : agents) a->set_isStopped(true);
  run(1);
  for (NavAgent* a : agents) a->set_isStopped(false);
  run(40);  // all the way, and standing there
  for (int i = 0; i < kCount; ++i) agents[size_t(i)]->SetDestination({1, 0, 1.0f + i * 0.6f});
  run(3);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_LT(slid[i], 1e-3f) << "agent " << i;
    // Guards against passing by standing still: even the agent nearest to its goal has almost 36 m
    // to go on the first trip.
    EXPECT_GT(walked[i], 30) << "agent " << i;
  }
}

TEST(NavAgentTest, AnAgentGoesWithItsObjectWhenSomethingElseMovesIt) {
  NavWorld w;
  NavAgent* agent = w.Spawn({40, 0, 10});
  // Moved through the transform and not through the agent, which has to take over the new place
  // and not pull the object back to the old one.
  agent->transform().set_position({20, 0, 45});
  w.world.Step();
  EXPECT_NEAR(agent->transform().position().x, 20, 0.3f);
  EXPECT_NEAR(agent->transform().position().z, 45, 0.3f);
  w.world.scene().Destroy(agent->gameObject());
  w.world.Step();
  EXPECT_EQ(NavService::Of(w.world.engine).agent_count(), 0u);
}

}  // namespace
}  // namespace zv

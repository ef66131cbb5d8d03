// The plan geometry traffic and pedestrians will use: every lane reaches every other by
// legal moves (turns at junctions, turning back only at dead ends, one way down the
// alleys), and every pavement piece joins one network through corners and crossings.
#include "scenes/city/city_geometry.h"

#include <gtest/gtest.h>

#include <queue>

namespace zv::city {
namespace {

// Nodes reached from node 0 along the links, forwards or backwards.
std::vector<bool> Reached(size_t nodes, const std::vector<std::pair<int, int>>& links,
                          bool backwards) {
  std::vector<std::vector<int>> next(nodes);
  for (auto [a, b] : links) {
    if (backwards) std::swap(a, b);
    next[static_cast<size_t>(a)].push_back(b);
  }
  std::vector<bool> seen(nodes, false);
  std::queue<int> todo;
  todo.push(0);
  seen[0] = true;
  while (!todo.empty()) {
    const int n = todo.front();
    todo.pop();
    for (int m : next[static_cast<size_t>(n)]) {
      if (!seen[static_cast<size_t>(m)]) {
        seen[static_cast<size_t>(m)] = true;
        todo.push(m);
      }
    }
  }
  return seen;
}

TEST(PlanGeometry, EveryLaneReachesEveryOtherByLegalMoves) {
  const PlanGeometry& g = ThePlanGeometry();
  ASSERT_GT(g.lanes.size(), 200u);
  std::vector<std::pair<int, int>> links;
  for (const LaneLink& l : g.lane_links) {
    const Lane& a = g.lanes[static_cast<size_t>(l.from)];
    const Lane& b = g.lanes[static_cast<size_t>(l.to)];
    // Legal: a lane change in one piece, a turn where a lane ends at a junction into one that
    // starts there, or turning back at a road's open end; never the wrong way.
    const bool change = a.road == b.road && a.piece == b.piece && a.direction == b.direction;
    const bool turn = a.end_junction >= 0 && a.end_junction == b.start_junction;
    const bool back = a.end_junction < 0 && a.road == b.road && a.piece == b.piece;
    ASSERT_TRUE(change || turn || back) << l.from << " -> " << l.to;
    if (!change) {
      ASSERT_LT(glm::length(a.to - b.from), 25.0f) << "a turn jumps across the city";
    }
    links.push_back({l.from, l.to});
  }
  for (const Lane& l : g.lanes) {
    const RoadPlan& road = *g.roads[static_cast<size_t>(l.road)].plan;
    if (road.one_way()) {
      EXPECT_EQ(l.direction, 1) << road.name;
    }
    EXPECT_GT(l.speed_limit_kmh, 0);
    EXPECT_GT(glm::length(l.to - l.from), 0.5f) << road.name;
  }
  const auto forward = Reached(g.lanes.size(), links, false);
  const auto backward = Reached(g.lanes.size(), links, true);
  for (size_t i = 0; i < g.lanes.size(); ++i) {
    const auto& road = *g.roads[static_cast<size_t>(g.lanes[i].road)].plan;
    EXPECT_TRUE(forward[i]) << "lane " << i << " on " << road.name << " cannot be reached";
    EXPECT_TRUE(backward[i]) << "lane " << i << " on " << road.name << " is a trap";
  }
}

TEST(PlanGeometry, EveryPavementPieceJoinsTheNetwork) {
  const PlanGeometry& g = ThePlanGeometry();
  ASSERT_GT(g.pavements.size(), 300u);
  EXPECT_GT(g.crossings.size(), 200u);
  std::vector<std::pair<int, int>> links;
  for (const PavementLink& l : g.pavement_links) {
    links.push_back({l.a, l.b});  // walkers go both ways
    links.push_back({l.b, l.a});
  }
  const auto seen = Reached(g.pavements.size(), links, false);
  for (size_t i = 0; i < g.pavements.size(); ++i) {
    const PavementPiece& p = g.pavements[i];
    const auto& road = *g.roads[static_cast<size_t>(p.road)].plan;
    EXPECT_TRUE(seen[i]) << "a pavement of " << road.name << " at " << p.from.x << "," << p.from.y
                         << " is cut off";
  }
  // Both banks are joined: some piece runs over each bridge.
  int on_bridges = 0;
  for (const PavementPiece& p : g.pavements) on_bridges += p.on_bridge;
  EXPECT_EQ(on_bridges, static_cast<int>(g.bridges.size()) * 2);
}

// Junction finding is public: two crossing roads meet once, where their lines cross.
TEST(PlanGeometry, FindsWhereRoadsMeet) {
  CityPlan plan;
  plan.roads = {{"a", {0, 0}, {100, 0}}, {"b", {50, -50}, {50, 50}}, {"c", {100, 0}, {100, 80}}};
  const PlanGeometry g(plan);
  ASSERT_EQ(g.junctions.size(), 2u);
  EXPECT_NEAR(g.junctions[0].at.x, 50, 1e-3f);
  EXPECT_NEAR(g.junctions[1].at.x, 100, 1e-3f);
  EXPECT_NEAR(SegmentDistance({50, 10}, {0, 0}, {100, 0}), 10, 1e-4f);
  EXPECT_NEAR(SegmentDistance({-3, 4}, {0, 0}, {100, 0}), 5, 1e-4f);
}

}  // namespace
}  // namespace zv::city

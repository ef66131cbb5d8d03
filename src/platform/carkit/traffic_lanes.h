// The road network traffic drives on, as the kit sees it: lanes (straight, in their direction
// of travel, from where a junction's mouth ends to the stop line of the next one), the
// connectors that carry a car through a junction from one lane to another (a smooth curve per
// legal move, with a speed fit for its tightest bend), which connectors cross or merge into
// each other (so a junction lets through only moves that cannot meet), the traffic lights'
// timing, and the points where a car may be placed. A scene fills it once from its plan and
// calls Finish; afterwards it is read-only and shared by every traffic car and the spawner.
// Coordinates are (x, z) metres on the ground plane.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"

namespace zv {

struct TrafficLane {
  Vec2 from, to;
  Vec2 dir;  // unit, from -> to
  float length = 0;
  float speed = 0;  // cruising speed, m/s
  int start_junction = -1;
  int end_junction = -1;
  int priority = 0;        // a higher road gives way to none of a lower one
  int signal_group = 0;    // which light it obeys at its end junction, when that has lights
  bool spawn = true;       // cars may be placed on it
  std::vector<int> exits;  // connectors from its end
};

struct TrafficConnector {
  int from_lane = 0;
  int to_lane = 0;
  int junction = 0;
  Vec2 p0, p1, p2;  // a quadratic curve from the lane's stop line to the next lane's start
  float length = 0;
  float speed = 0;  // m/s through its tightest bend
  int turn = 0;     // -1 left, 0 ahead, +1 right
  static constexpr int kSamples = 12;
  std::array<float, kSamples + 1> arc{};  // length travelled at t = i / kSamples
};

enum class TrafficSignal { kGreen, kAmber, kRed };

struct TrafficJunction {
  Vec2 centre;
  bool lights = false;
  float offset = 0;             // seconds into the lights' cycle at time 0
  std::vector<int> connectors;  // its moves
};

struct TrafficSpawnPoint {
  int lane = 0;
  float s = 0;
};

class TrafficLanes {
 public:
  // Lights: the first group's green, amber, all red, then the second group's.
  static constexpr float kGreenMain = 16, kGreenCross = 12, kAmber = 3, kAllRed = 2;
  static constexpr float kCycle = kGreenMain + kGreenCross + 2 * (kAmber + kAllRed);
  static constexpr float kLateralAccel = 2.2f;  // m/s^2 a connector's speed allows
  static constexpr float kSpawnSpacing = 8;     // metres between spawn points on a lane

  int AddLane(Vec2 from, Vec2 to, float speed, int start_junction, int end_junction,
              int priority = 0, int signal_group = 0);
  int AddJunction(Vec2 centre, bool lights, float offset = 0);
  // A legal move at the junction between the two lanes' ends.
  void Link(int from_lane, int to_lane);
  // No car is placed inside this rectangle (a bridge's span, say).
  void KeepClear(Vec2 min, Vec2 max) { keep_clear_.push_back({min, max}); }
  // Works out the connectors' conflicts and the spawn points. Call once, after every lane,
  // junction and link.
  void Finish();

  std::vector<TrafficLane> lanes;
  std::vector<TrafficConnector> connectors;
  std::vector<TrafficJunction> junctions;
  std::vector<TrafficSpawnPoint> spawn_points;

  // A path segment is a lane (0 .. lanes.size()-1) or a connector (lanes.size() + index).
  int segment_count() const { return static_cast<int>(lanes.size() + connectors.size()); }
  bool is_connector(int segment) const { return segment >= static_cast<int>(lanes.size()); }
  const TrafficConnector& connector(int segment) const {
    return connectors[static_cast<size_t>(segment) - lanes.size()];
  }
  int connector_segment(int connector) const { return static_cast<int>(lanes.size()) + connector; }
  float Length(int segment) const;
  float Speed(int segment) const;
  // The point `s` metres along a segment, and the unit direction of travel there.
  Vec2 At(int segment, float s, Vec2* dir = nullptr) const;
  // Distance along a segment of the point nearest to `p`.
  float Project(int segment, Vec2 p) const;

  // True when two connectors of one junction come closer than a car's width somewhere, or
  // end in the same lane.
  bool Conflict(int connector_a, int connector_b) const;
  // The spawn point nearest to `p` within `radius`, or null.
  const TrafficSpawnPoint* NearestSpawnPoint(Vec2 p, float radius) const;
  // Calls visit(point, position) for every spawn point in the grid cells that the square of
  // half-side `radius` around `p` touches (a superset of those within `radius`).
  template <class Visit>
  void VisitSpawnPointsNear(Vec2 p, float radius, Visit visit) const {
    if (spawn_points.empty() || grid_w_ <= 0) return;
    const int x0 = std::max(static_cast<int>(std::floor((p.x - radius - grid_min_.x) / kCell)), 0);
    const int x1 =
        std::min(static_cast<int>(std::floor((p.x + radius - grid_min_.x) / kCell)), grid_w_ - 1);
    const int y0 = std::max(static_cast<int>(std::floor((p.y - radius - grid_min_.y) / kCell)), 0);
    const int y1 =
        std::min(static_cast<int>(std::floor((p.y + radius - grid_min_.y) / kCell)), grid_h_ - 1);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const size_t cell = static_cast<size_t>(y * grid_w_ + x);
        for (int i = cell_start_[cell]; i < cell_start_[cell + 1]; ++i) {
          const TrafficSpawnPoint& sp = spawn_points[static_cast<size_t>(i)];
          visit(sp, At(sp.lane, sp.s));
        }
      }
    }
  }
  TrafficSignal SignalAt(int junction, int group, double time) const;

 private:
  void BuildConnector(TrafficConnector& c) const;
  float ConnectorT(const TrafficConnector& c, float s) const;
  std::vector<std::vector<uint8_t>> conflicts_;  // per junction, its connectors squared
  std::vector<int> local_index_;                 // a connector's index within its junction
  struct Rect {
    Vec2 min, max;
  };
  std::vector<Rect> keep_clear_;
  // The spawn points sorted by the grid cell they lie in; cell i holds
  // [cell_start_[i], cell_start_[i + 1]).
  static constexpr float kCell = 32;
  Vec2 grid_min_{0, 0};
  int grid_w_ = 0, grid_h_ = 0;
  std::vector<int> cell_start_;
  int CellOf(Vec2 p) const;
};

}  // namespace zv

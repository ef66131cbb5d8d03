/*
 * Builds a network of straight lanes joined by curved connectors, then answers questions about it:
 * where a distance along a segment lies, which moves clash, what a light shows and where a car may
 * be placed. Lanes and junctions go in first, because linking reads both lanes and files the new
 * connector under its junction. Finish then derives the clash tables, the spawn points and a grid
 * over them from what was added. Conflict and the spawn look-ups read those tables, while the
 * position, speed and signal queries work straight from the lanes, connectors and junctions.
 */
#include "platform/carkit/traffic_lanes.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr float kConflictClearance = 3.0f;  // two paths nearer than this cannot be shared
constexpr float kMinConnectorSpeed = 3.0f;
constexpr float kSpawnMarginStart = 6, kSpawnMarginEnd = 12;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

Vec2 Bezier(const TrafficConnector& c, float t) {
  const float u = 1 - t;
  return c.p0 * (u * u) + c.p1 * (2 * u * t) + c.p2 * (t * t);
}

Vec2 BezierTangent(const TrafficConnector& c, float t) {
  return (c.p1 - c.p0) * (2 * (1 - t)) + (c.p2 - c.p1) * (2 * t);
}

// Clamping t to 0..1 measures to the nearer end when p lies beyond the segment; a segment of no
// length is treated as the point a.
float PointSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

}  // namespace

// The index returned is also the lane's segment number. Connectors are numbered after the lanes,
// so a lane added later shifts the segment number of every connector.
int TrafficLanes::AddLane(Vec2 from, Vec2 to, float speed, int start_junction, int end_junction,
                          int priority, int signal_group) {
  TrafficLane lane;
  lane.from = from;
  lane.to = to;
  lane.length = glm::length(to - from);
  // A lane of no length gets a fixed unit direction, which avoids dividing by zero.
  lane.dir = lane.length > 0 ? (to - from) / lane.length : Vec2(0, 1);
  lane.speed = speed;
  lane.start_junction = start_junction;
  lane.end_junction = end_junction;
  lane.priority = priority;
  lane.signal_group = signal_group;
  lanes.push_back(lane);
  return static_cast<int>(lanes.size()) - 1;
}

int TrafficLanes::AddJunction(Vec2 centre, bool lights, float offset) {
  junctions.push_back({centre, lights, offset, {}});
  return static_cast<int>(junctions.size()) - 1;
}

void TrafficLanes::Link(int from_lane, int to_lane) {
  TrafficConnector c;
  c.from_lane = from_lane;
  c.to_lane = to_lane;
  c.junction = lanes[static_cast<size_t>(from_lane)].end_junction;
  BuildConnector(c);
  const int index = static_cast<int>(connectors.size());
  connectors.push_back(c);
  lanes[static_cast<size_t>(from_lane)].exits.push_back(index);
  // A connector outside any junction is still an exit of its lane, but it joins no junction's
  // list, so Finish gives it no local index and Conflict answers false before looking for one.
  if (c.junction >= 0) junctions[static_cast<size_t>(c.junction)].connectors.push_back(index);
}

void TrafficLanes::BuildConnector(TrafficConnector& c) const {
  const TrafficLane& in = lanes[static_cast<size_t>(c.from_lane)];
  const TrafficLane& out = lanes[static_cast<size_t>(c.to_lane)];
  c.p0 = in.to;
  c.p2 = out.from;
  const float turn = Cross(in.dir, out.dir);
  // For unit directions the cross product is the sine of the angle between them, so a bend under
  // about 17 degrees counts as ahead. Heading (0, 1) and leaving along (1, 0) gives -1, a right
  // turn.
  c.turn = turn < -0.3f ? 1 : (turn > 0.3f ? -1 : 0);
  c.p1 = (c.p0 + c.p2) * 0.5f;
  if (c.turn != 0) {
    // Where the two lanes' lines meet: the curve bends about that corner.
    const float u = Cross(c.p2 - c.p0, out.dir) / turn;
    // Only a corner in front of the stop line is used; otherwise the midpoint stays and the path
    // is straight. From (0, 0) heading (0, 1) to (10, 10) leaving along (1, 0), u is 10 and the
    // corner is (0, 10).
    if (u > 0) c.p1 = c.p0 + in.dir * u;
  }
  float travelled = 0, worst_curvature = 0;
  Vec2 previous = c.p0;
  c.arc[0] = 0;
  for (int i = 1; i <= TrafficConnector::kSamples; ++i) {
    const float t = static_cast<float>(i) / TrafficConnector::kSamples;
    const Vec2 p = Bezier(c, t);
    travelled += glm::length(p - previous);
    previous = p;
    c.arc[static_cast<size_t>(i)] = travelled;
  }
  // The second derivative of a quadratic curve is constant, so one value serves every sample of
  // the curvature |d x second| / |d|^3.
  const Vec2 second = (c.p2 - c.p1 * 2.0f + c.p0) * 2.0f;
  for (int i = 0; i <= TrafficConnector::kSamples; ++i) {
    const Vec2 d = BezierTangent(c, static_cast<float>(i) / TrafficConnector::kSamples);
    const float len = glm::length(d);
    if (len > 1e-3f)
      worst_curvature = std::max(worst_curvature, std::abs(Cross(d, second)) / (len * len * len));
  }
  c.length = std::max(travelled, 0.01f);
  // Solves v^2 * curvature = kLateralAccel for v. A right-angle bend with 10 m legs peaks at a
  // curvature of 0.141 in its middle, giving about 3.9 m/s. A path with almost no bend is held
  // only by the slower of its two lanes.
  const float bend = worst_curvature > 1e-4f ? std::sqrt(kLateralAccel / worst_curvature) : 1e9f;
  c.speed = std::clamp(bend, kMinConnectorSpeed, std::min(in.speed, out.speed));
}

void TrafficLanes::Finish() {
  conflicts_.assign(junctions.size(), {});
  local_index_.assign(connectors.size(), -1);
  std::vector<Vec2> pa(TrafficConnector::kSamples + 1), pb(TrafficConnector::kSamples + 1);
  for (size_t j = 0; j < junctions.size(); ++j) {
    const std::vector<int>& moves = junctions[j].connectors;
    const size_t n = moves.size();
    std::vector<uint8_t>& m = conflicts_[j];
    m.assign(n * n, 0);
    for (size_t a = 0; a < n; ++a)
      local_index_[static_cast<size_t>(moves[a])] = static_cast<int>(a);
    for (size_t a = 0; a < n; ++a) {
      const TrafficConnector& ca = connectors[static_cast<size_t>(moves[a])];
      for (int i = 0; i <= TrafficConnector::kSamples; ++i)
        pa[static_cast<size_t>(i)] = Bezier(ca, static_cast<float>(i) / TrafficConnector::kSamples);
      for (size_t b = a + 1; b < n; ++b) {
        const TrafficConnector& cb = connectors[static_cast<size_t>(moves[b])];
        // Moves that share an end lane merge, and moves that share a start lane begin at the same
        // point, so both clash without measuring.
        bool meet = ca.to_lane == cb.to_lane || ca.from_lane == cb.from_lane;
        if (!meet) {
          for (int i = 0; i <= TrafficConnector::kSamples; ++i)
            pb[static_cast<size_t>(i)] =
                Bezier(cb, static_cast<float>(i) / TrafficConnector::kSamples);
          // Samples of each path are measured against the chords of the other, both ways round, so
          // a near pass between two samples is still found.
          for (size_t i = 0; i < pa.size() && !meet; ++i) {
            for (size_t k = 0; k + 1 < pb.size() && !meet; ++k) {
              meet = PointSegment(pa[i], pb[k], pb[k + 1]) < kConflictClearance ||
                     PointSegment(pb[i], pa[k], pa[k + 1]) < kConflictClearance;
            }
          }
        }
        m[a * n + b] = m[b * n + a] = meet ? 1 : 0;
      }
    }
  }
  spawn_points.clear();
  for (size_t l = 0; l < lanes.size(); ++l) {
    const TrafficLane& lane = lanes[l];
    if (!lane.spawn) continue;
    // Leaves the ends of the lane free. A 40 m lane gets points at 6, 14 and 22 m; one of 18 m or
    // less gets none.
    for (float s = kSpawnMarginStart; s < lane.length - kSpawnMarginEnd; s += kSpawnSpacing) {
      const Vec2 p = lane.from + lane.dir * s;
      const bool blocked = std::any_of(keep_clear_.begin(), keep_clear_.end(), [&](const Rect& r) {
        return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y;
      });
      if (!blocked) spawn_points.push_back({static_cast<int>(l), s});
    }
  }
  // A grid over the spawn points, so a look-up visits only the cells near it.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const TrafficSpawnPoint& sp : spawn_points) {
    const Vec2 p = At(sp.lane, sp.s);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // With no points the bounds would still hold their huge starting values; this makes a grid of
  // one cell instead.
  if (spawn_points.empty()) lo = hi = Vec2(0);
  grid_min_ = lo;
  grid_w_ = static_cast<int>((hi.x - lo.x) / kCell) + 1;
  grid_h_ = static_cast<int>((hi.y - lo.y) / kCell) + 1;
  // CellOf needs the grid's origin and size, so they are set before this. The sort puts each
  // cell's points side by side, which the ranges in cell_start_ rely on.
  std::stable_sort(spawn_points.begin(), spawn_points.end(),
                   [&](const TrafficSpawnPoint& a, const TrafficSpawnPoint& b) {
                     return CellOf(At(a.lane, a.s)) < CellOf(At(b.lane, b.s));
                   });
  cell_start_.assign(static_cast<size_t>(grid_w_ * grid_h_ + 1), 0);
  // Each count goes one slot past its cell, so the running sum below turns counts into starts:
  // cells holding 2, 0 and 3 points give 0, 2, 2, 5.
  for (const TrafficSpawnPoint& sp : spawn_points)
    ++cell_start_[static_cast<size_t>(CellOf(At(sp.lane, sp.s))) + 1];
  for (size_t i = 1; i < cell_start_.size(); ++i) cell_start_[i] += cell_start_[i - 1];
}

int TrafficLanes::CellOf(Vec2 p) const {
  const int x = std::clamp(static_cast<int>((p.x - grid_min_.x) / kCell), 0, grid_w_ - 1);
  const int y = std::clamp(static_cast<int>((p.y - grid_min_.y) / kCell), 0, grid_h_ - 1);
  return y * grid_w_ + x;
}

// A point exactly at the radius is not returned. The pointer leads into spawn_points, so it lasts
// only until that list changes.
const TrafficSpawnPoint* TrafficLanes::NearestSpawnPoint(Vec2 p, float radius) const {
  if (spawn_points.empty() || grid_w_ <= 0) return nullptr;
  const TrafficSpawnPoint* best = nullptr;
  float best_d = radius;
  // Rounds down rather than toward zero, so a square wholly left of or below the grid gives a
  // negative last cell and the loops visit nothing.
  const int x0 = static_cast<int>(std::floor((p.x - radius - grid_min_.x) / kCell));
  const int x1 = static_cast<int>(std::floor((p.x + radius - grid_min_.x) / kCell));
  const int y0 = static_cast<int>(std::floor((p.y - radius - grid_min_.y) / kCell));
  const int y1 = static_cast<int>(std::floor((p.y + radius - grid_min_.y) / kCell));
  for (int y = std::max(y0, 0); y <= std::min(y1, grid_h_ - 1); ++y) {
    for (int x = std::max(x0, 0); x <= std::min(x1, grid_w_ - 1); ++x) {
      const size_t cell = static_cast<size_t>(y * grid_w_ + x);
      for (int i = cell_start_[cell]; i < cell_start_[cell + 1]; ++i) {
        const TrafficSpawnPoint& sp = spawn_points[static_cast<size_t>(i)];
        const float d = glm::length(At(sp.lane, sp.s) - p);
        if (d < best_d) {
          best_d = d;
          best = &sp;
        }
      }
    }
  }
  return best;
}

float TrafficLanes::Length(int segment) const {
  return is_connector(segment) ? connector(segment).length
                               : lanes[static_cast<size_t>(segment)].length;
}

float TrafficLanes::Speed(int segment) const {
  return is_connector(segment) ? connector(segment).speed
                               : lanes[static_cast<size_t>(segment)].speed;
}

float TrafficLanes::ConnectorT(const TrafficConnector& c, float s) const {
  if (s <= 0) return 0;
  if (s >= c.length) return 1;
  const auto it = std::upper_bound(c.arc.begin(), c.arc.end(), s);
  const size_t i = static_cast<size_t>(it - c.arc.begin());
  const float a0 = c.arc[i - 1], a1 = c.arc[i];
  const float f = a1 > a0 ? (s - a0) / (a1 - a0) : 0;
  return (static_cast<float>(i - 1) + f) / TrafficConnector::kSamples;
}

// On a lane s is not limited, so a value below 0 or past the length gives a point on the lane's
// line extended. On a connector it stops at the ends.
Vec2 TrafficLanes::At(int segment, float s, Vec2* dir) const {
  if (!is_connector(segment)) {
    const TrafficLane& lane = lanes[static_cast<size_t>(segment)];
    if (dir) *dir = lane.dir;
    return lane.from + lane.dir * s;
  }
  const TrafficConnector& c = connector(segment);
  const float t = ConnectorT(c, s);
  if (dir) {
    const Vec2 d = BezierTangent(c, t);
    const float len = glm::length(d);
    *dir = len > 1e-4f ? d / len : lanes[static_cast<size_t>(c.to_lane)].dir;
  }
  return Bezier(c, t);
}

// On a lane the result may be negative or exceed the length, which shows that p is before the
// start or past the end; on a connector it stays between the curve's ends.
float TrafficLanes::Project(int segment, Vec2 p) const {
  if (!is_connector(segment)) {
    const TrafficLane& lane = lanes[static_cast<size_t>(segment)];
    return glm::dot(p - lane.from, lane.dir);
  }
  const TrafficConnector& c = connector(segment);
  float best = 1e30f, best_s = 0;
  Vec2 a = c.p0;
  for (int i = 1; i <= TrafficConnector::kSamples; ++i) {
    const Vec2 b = Bezier(c, static_cast<float>(i) / TrafficConnector::kSamples);
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float f = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::length(p - (a + ab * f));
    if (d < best) {
      best = d;
      const float a0 = c.arc[static_cast<size_t>(i - 1)], a1 = c.arc[static_cast<size_t>(i)];
      best_s = a0 + (a1 - a0) * f;
    }
    a = b;
  }
  return best_s;
}

// Needs Finish to have run. The row width n is the junction's current number of moves, so a link
// added afterwards would no longer fit the stored table.
bool TrafficLanes::Conflict(int connector_a, int connector_b) const {
  if (connector_a == connector_b) return false;
  const TrafficConnector& a = connectors[static_cast<size_t>(connector_a)];
  const TrafficConnector& b = connectors[static_cast<size_t>(connector_b)];
  if (a.junction != b.junction || a.junction < 0) return false;
  const std::vector<uint8_t>& m = conflicts_[static_cast<size_t>(a.junction)];
  const size_t n = junctions[static_cast<size_t>(a.junction)].connectors.size();
  return m[static_cast<size_t>(local_index_[static_cast<size_t>(connector_a)]) * n +
           static_cast<size_t>(local_index_[static_cast<size_t>(connector_b)])] != 0;
}

// In the 38 s cycle group 0 is green for 0-16 and amber for 16-19; any other group is green for
// 21-33 and amber for 33-36. Before its start t is negative and falls through to red. At time 30
// with offset 10 the cycle stands at 2, so group 0 has green and the other red.
TrafficSignal TrafficLanes::SignalAt(int junction, int group, double time) const {
  if (junction < 0 || !junctions[static_cast<size_t>(junction)].lights)
    return TrafficSignal::kGreen;
  const double at = std::fmod(time + junctions[static_cast<size_t>(junction)].offset, kCycle);
  const double start = group == 0 ? 0.0 : kGreenMain + kAmber + kAllRed;
  const double green = group == 0 ? kGreenMain : kGreenCross;
  const double t = at - start;
  if (t >= 0 && t < green) return TrafficSignal::kGreen;
  if (t >= green && t < green + kAmber) return TrafficSignal::kAmber;
  return TrafficSignal::kRed;
}

}  // namespace zv

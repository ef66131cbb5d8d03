/*
 * Turns a city plan into road, junction, lane, bridge and pavement geometry, then answers distance
 * and containment questions about it. The PlanGeometry constructor runs four passes in a fixed
 * order, and later passes read the vectors that earlier ones filled. Lanes, crossings and links
 * refer to other items by index, so reordering or erasing entries afterwards breaks them. The
 * queries are plain scans over the finished vectors. TeleportPoints walks the finished lanes and
 * filters evenly spaced stations along them.
 */
#include "scenes/city/city_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace zv::city {

namespace {

constexpr float kJoinDistance = 1.0f;  // junction points closer than this are one junction

// The signed area spanned by the two vectors. For unit directions it is the sine of the angle
// between them, so it nears zero as they become parallel.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // Projects p onto the line and clamps to the segment, so points past an end measure to that end.
  // With a (0,0), b (10,0) and p (13,4), t is 1.3, clamped to 1, and the distance is 5. A
  // zero-length segment gives t = 0, the distance to a.
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Points on the edges count as inside. Each component of min must not exceed that of max, or
// nothing matches.
bool InsideRect(Vec2 p, Vec2 min, Vec2 max) {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

bool RoadGeometry::InJunction(float s0, float s1) const {
  // In a span, x is the start and y the end. The comparisons are strict, so a stretch that only
  // touches a span, such as 30 to 40 against 20 to 30, is not in the junction.
  return std::any_of(junction_spans.begin(), junction_spans.end(),
                     [&](Vec2 j) { return s1 > j.x && s0 < j.y; });
}

// Keeps a reference to the plan, and each road keeps a pointer into it, so the plan must outlive
// this object unchanged. Lanes need the junctions from BuildRoads, and pavements need the bridges
// to place their cuts and set on_bridge.
PlanGeometry::PlanGeometry(const CityPlan& plan) : plan_(plan) {
  BuildRoads();
  BuildLanes();
  BuildBridges();
  BuildPavements();
}

// Tests each pair of roads once and gathers crossings at nearly the same point into one junction.
// It reads only from, dir and length, so those must be set beforehand.
std::vector<Junction> PlanGeometry::FindJunctions(const std::vector<RoadGeometry>& roads) {
  std::vector<Junction> out;
  for (size_t i = 0; i < roads.size(); ++i) {
    for (size_t j = i + 1; j < roads.size(); ++j) {
      const RoadGeometry& a = roads[i];
      const RoadGeometry& b = roads[j];
      const float denom = Cross(a.dir, b.dir);
      // The limit is the sine of the angle, so roads less than about 6 degrees apart never join.
      // It also keeps the divisions below away from zero.
      if (std::abs(denom) < 0.1f) continue;  // parallel
      // Solves a.from + s * a.dir = b.from + t * b.dir. For a from (0,0) heading (1,0) and b from
      // (30,-20) heading (0,1), denom is 1, s is 30 and t is 20.
      const float s = Cross(b.from - a.from, b.dir) / denom;
      const float t = Cross(b.from - a.from, a.dir) / denom;
      // The slack lets a road that stops up to a metre short of another still join it; the
      // distances are clamped back onto the roads when used.
      if (s < -kJoinDistance || s > a.length + kJoinDistance || t < -kJoinDistance ||
          t > b.length + kJoinDistance) {
        continue;
      }
      const Vec2 at = a.At(std::clamp(s, 0.0f, a.length));
      auto found = std::find_if(out.begin(), out.end(), [&](const Junction& jn) {
        return glm::length(jn.at - at) < kJoinDistance;
      });
      if (found == out.end()) {
        out.push_back({at, {}, {}});
        found = out.end() - 1;
      }
      // A third road through a known junction is appended to it. A road already listed keeps its
      // first distance, so roads and along stay paired without duplicates.
      for (auto [road, along] : {std::pair{static_cast<int>(i), s}, {static_cast<int>(j), t}}) {
        if (std::find(found->roads.begin(), found->roads.end(), road) != found->roads.end())
          continue;
        found->roads.push_back(road);
        found->along.push_back(std::clamp(along, 0.0f, roads[static_cast<size_t>(road)].length));
      }
    }
  }
  return out;
}

void PlanGeometry::BuildRoads() {
  for (const RoadPlan& r : plan_.roads) {
    RoadGeometry g;
    g.plan = &r;
    g.from = r.from;
    g.to = r.to;
    g.length = glm::length(r.to - r.from);
    g.dir = (r.to - r.from) / g.length;
    // Heading (0,1) has its right at (1,0). Yaw is measured from +z towards +x, so that heading is
    // 0 degrees and (1,0) is 90.
    g.right = {g.dir.y, -g.dir.x};
    g.yaw = glm::degrees(std::atan2(g.dir.x, g.dir.y));
    roads.push_back(g);
  }
  junctions = FindJunctions(roads);
  for (size_t ji = 0; ji < junctions.size(); ++ji) {
    const Junction& j = junctions[ji];
    for (size_t k = 0; k < j.roads.size(); ++k) {
      // The stretch of this road inside the widest crossing road.
      float reach = 0;
      for (int other : j.roads) {
        if (other != j.roads[k]) {
          reach = std::max(reach, roads[static_cast<size_t>(other)].plan->half_width());
        }
      }
      RoadGeometry& g = roads[static_cast<size_t>(j.roads[k])];
      // Spans are not clamped to the road: a junction at 0 with reach 6 gives -6 to 6. They follow
      // junction order, not distance along the road, and span_junction must grow in step.
      g.junction_spans.push_back({j.along[k] - reach, j.along[k] + reach});
      g.span_junction.push_back(static_cast<int>(ji));
    }
  }
}

void PlanGeometry::BuildLanes() {
  // Lane pieces between the junctions along each road.
  for (size_t r = 0; r < roads.size(); ++r) {
    const RoadGeometry& g = roads[r];
    const RoadPlan& p = *g.plan;
    std::vector<std::pair<float, int>> stops;  // (along, junction)
    for (size_t j = 0; j < junctions.size(); ++j) {
      const Junction& jn = junctions[j];
      for (size_t k = 0; k < jn.roads.size(); ++k) {
        if (jn.roads[k] == static_cast<int>(r)) stops.push_back({jn.along[k], static_cast<int>(j)});
      }
    }
    std::sort(stops.begin(), stops.end());
    // An open end becomes a stop with junction -1 unless a junction lies within half a metre. A
    // 100 m road with junctions at 0.3 and 60 gets stops 0.3, 60 and 100, hence two pieces.
    if (stops.empty() || stops.front().first > 0.5f) stops.insert(stops.begin(), {0.0f, -1});
    if (stops.back().first < g.length - 0.5f) stops.push_back({g.length, -1});
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
      for (int direction : {1, -1}) {
        if (direction < 0 && p.one_way()) continue;
        for (int l = 0; l < p.lanes_each_way; ++l) {
          // Two-way lanes keep right of the centre line; a one-way road's lanes fill it.
          const float offset = p.one_way() ? (l + 0.5f) * p.lane_width - p.carriageway_half_width()
                                           : (l + 0.5f) * p.lane_width;
          // With 3 m lanes, two-way offsets are 1.5, 4.5 and so on. On a one-way road with a 3 m
          // half width they start from the left edge: -1.5, then 1.5.
          Lane lane;
          lane.road = static_cast<int>(r);
          lane.piece = static_cast<int>(i);
          lane.direction = direction;
          lane.width = p.lane_width;
          lane.speed_limit_kmh = p.speed_limit_kmh();
          const float s0 = stops[i].first, s1 = stops[i + 1].first;
          const float side = static_cast<float>(direction);
          // The reverse lane swaps its ends and negates its offset, which puts it on the right of
          // its own travel. For piece 0 to 60 and offset 1.5, it runs from At(60, -1.5) to At(0,
          // -1.5).
          lane.from = g.At(direction > 0 ? s0 : s1, offset * side);
          lane.to = g.At(direction > 0 ? s1 : s0, offset * side);
          lane.start_junction = direction > 0 ? stops[i].second : stops[i + 1].second;
          lane.end_junction = direction > 0 ? stops[i + 1].second : stops[i].second;
          lanes.push_back(lane);
        }
      }
    }
  }
  for (size_t a = 0; a < lanes.size(); ++a) {
    const Lane& in = lanes[a];
    for (size_t b = 0; b < lanes.size(); ++b) {
      const Lane& out = lanes[b];
      if (a == b) continue;
      const bool same_piece = out.road == in.road && out.piece == in.piece;
      // Links every pair of lanes in the group, in both orders, not just neighbours.
      if (same_piece && out.direction == in.direction) {
        lane_links.push_back({static_cast<int>(a), static_cast<int>(b)});  // change lanes
      } else if (in.end_junction >= 0 && out.start_junction == in.end_junction && !same_piece) {
        // Includes going straight on, since the next stretch of the same road is another piece.
        // Excluding the same piece rules out turning back at a junction.
        lane_links.push_back({static_cast<int>(a), static_cast<int>(b)});  // a turn
      } else if (in.end_junction < 0 && same_piece && out.direction != in.direction) {
        lane_links.push_back({static_cast<int>(a), static_cast<int>(b)});  // turn back
      }
    }
  }
}

void PlanGeometry::BuildBridges() {
  for (const RoadGeometry& g : roads) {
    for (const WaterPlan& w : plan_.water) {
      // Only east-west roads cross the river, which runs north-south.
      const float xlo = std::min(g.from.x, g.to.x), xhi = std::max(g.from.x, g.to.x);
      // The road must span the water's full width; one that stops at a bank gets no deck.
      if (std::abs(g.dir.y) > 0.01f || xlo > w.min.x || xhi < w.max.x) continue;
      const float hw = g.plan->half_width() + 0.4f;
      BridgeGeometry b;
      b.road = g.plan->name;
      b.deck_min = {w.min.x - 4, g.from.y - hw};
      b.deck_max = {w.max.x + 4, g.from.y + hw};
      bridges.push_back(b);
    }
  }
}

void PlanGeometry::BuildPavements() {
  for (size_t r = 0; r < roads.size(); ++r) {
    const RoadGeometry& g = roads[r];
    const RoadPlan& p = *g.plan;
    std::vector<float> cuts{0};
    for (Vec2 j : g.junction_spans) {
      cuts.push_back(std::clamp(j.x, 0.0f, g.length));
      cuts.push_back(std::clamp(j.y, 0.0f, g.length));
    }
    cuts.push_back(g.length);
    // Split where the pavement goes onto a bridge, so the bridge pieces are known.
    for (const BridgeGeometry& b : bridges) {
      if (b.road != p.name) continue;
      // A bridge road runs along x, so dir.x is close to 1 or -1 and this converts x to distance
      // along the road. Heading west from x = 100, a deck edge at 40 becomes 60.
      for (float x : {b.deck_min.x, b.deck_max.x}) cuts.push_back((x - g.from.x) * g.dir.x);
    }
    std::sort(cuts.begin(), cuts.end());
    const float offset = p.carriageway_half_width() + p.sidewalk_width * 0.5f;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
      const float s0 = cuts[i], s1 = cuts[i + 1];
      // Drops slivers and stretches within a junction. Shrinking by 0.1 at both ends keeps
      // rounding from rejecting a piece that merely borders a span.
      if (s1 - s0 < 0.5f || g.InJunction(s0 + 0.1f, s1 - 0.1f)) continue;
      for (int side : {1, -1}) {
        PavementPiece piece;
        piece.road = static_cast<int>(r);
        piece.side = side;
        piece.from = g.At(s0, offset * static_cast<float>(side));
        piece.to = g.At(s1, offset * static_cast<float>(side));
        piece.width = p.sidewalk_width;
        piece.on_bridge = OnBridge(g.At((s0 + s1) * 0.5f));
        pavements.push_back(piece);
      }
    }
  }
  // Links: pieces whose ends meet (corners, bridge joints), and crossings at junctions.
  const auto near_end = [](const PavementPiece& a, const PavementPiece& b, float d) {
    for (Vec2 p : {a.from, a.to}) {
      for (Vec2 q : {b.from, b.to}) {
        if (glm::length(p - q) < d) return true;
      }
    }
    return false;
  };
  for (size_t a = 0; a < pavements.size(); ++a) {
    for (size_t b = a + 1; b < pavements.size(); ++b) {
      const PavementPiece& pa = pavements[a];
      const PavementPiece& pb = pavements[b];
      // Same pavement continuing (onto a bridge), or a corner where two roads' pavements
      // meet: the corner gap is at most both pavements' widths across.
      const float reach = pa.road == pb.road ? 0.6f : (pa.width + pb.width) * 1.5f;
      // On one road the 0.6 reach exceeds the longest sliver dropped above, so such a gap still
      // links. Between roads, widths of 2 and 3 give a reach of 7.5.
      if ((pa.road != pb.road || pa.side == pb.side) && near_end(pa, pb, reach)) {
        pavement_links.push_back({static_cast<int>(a), static_cast<int>(b)});
      }
    }
  }
  for (size_t r = 0; r < roads.size(); ++r) {
    const RoadGeometry& g = roads[r];
    const float o = g.plan->carriageway_half_width() + g.plan->sidewalk_width * 0.5f;
    for (size_t k = 0; k < g.junction_spans.size(); ++k) {
      const Vec2 span = g.junction_spans[k];
      // Span 44 to 56 gives crossings at 42 and 58. Those falling off the road's end are skipped.
      for (float edge : {span.x - 2.0f, span.y + 2.0f}) {
        if (edge < 0 || edge > g.length) continue;
        Crossing c{static_cast<int>(r), g.span_junction[k], g.At(edge, -o), g.At(edge, o)};
        int left = -1, right = -1;  // the pavement pieces at its two ends
        for (size_t q = 0; q < pavements.size(); ++q) {
          const PavementPiece& pc = pavements[q];
          if (pc.road != static_cast<int>(r)) continue;
          const Vec2 target = pc.side > 0 ? c.to : c.from;
          // A pavement normally ends at the span's edge, 2 m from the crossing, so 2.5 reaches it.
          if (std::min(glm::length(pc.from - target), glm::length(pc.to - target)) < 2.5f)
            (pc.side > 0 ? right : left) = static_cast<int>(q);
        }
        if (left >= 0 && right >= 0) {
          crossings.push_back(c);
          pavement_links.push_back({left, right});
        }
      }
    }
  }
}

// With no roads it returns the largest float and leaves *road untouched; on a tie the earlier road
// wins.
float PlanGeometry::DistanceToRoad(Vec2 p, int* road) const {
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < roads.size(); ++i) {
    const float d = SegmentDistance(p, roads[i].from, roads[i].to);
    if (d < best) {
      best = d;
      if (road) *road = static_cast<int>(i);
    }
  }
  return best;
}

bool PlanGeometry::ClearOfRoads(Vec2 p, float margin) const {
  return std::all_of(roads.begin(), roads.end(), [&](const RoadGeometry& g) {
    return SegmentDistance(p, g.from, g.to) >= g.plan->half_width() + margin;
  });
}

bool PlanGeometry::OnBridge(Vec2 p, float margin) const {
  return std::any_of(bridges.begin(), bridges.end(), [&](const BridgeGeometry& b) {
    return InsideRect(p, b.deck_min - margin, b.deck_max + margin);
  });
}

bool PlanGeometry::NearWater(Vec2 p, float margin) const {
  return std::any_of(plan_.water.begin(), plan_.water.end(), [&](const WaterPlan& w) {
    return InsideRect(p, w.min - margin, w.max + margin);
  });
}

// Built on the first call and shared from then on.
const PlanGeometry& ThePlanGeometry() {
  static const PlanGeometry geometry(TheCityPlan());
  return geometry;
}

std::vector<TeleportPointPlan> TeleportPoints(const CityPlan& plan, float spacing) {
  std::optional<PlanGeometry> own;
  // Compares addresses, not contents: the shared plan reuses its cached geometry, while another
  // plan gets a temporary one for this call.
  if (&plan != &TheCityPlan()) own.emplace(plan);
  const PlanGeometry& geo = own ? *own : ThePlanGeometry();
  std::vector<TeleportPointPlan> out;
  for (const Lane& lane : geo.lanes) {
    const RoadGeometry& g = geo.roads[static_cast<size_t>(lane.road)];
    // Only the kerb-side lane: the outermost of its direction.
    const float offset = glm::dot(lane.from - g.from, g.right) * static_cast<float>(lane.direction);
    // Multiplying by direction makes the offset positive for both directions. With half width 6
    // and 3 m lanes, 1.5 is skipped and 4.5 kept; one-way roads keep every lane.
    if (!g.plan->one_way() && offset < g.plan->carriageway_half_width() - g.plan->lane_width)
      continue;
    const Vec2 d = glm::normalize(lane.to - lane.from);
    const float length = glm::length(lane.to - lane.from);
    const float yaw = glm::degrees(std::atan2(d.x, d.y));
    // Points sit on the same stations both ways, so each road's pair faces each other.
    const float start_s = glm::dot(lane.from - g.from, g.dir);
    // Stations count from the road's start, not the lane's, and spacing must be positive for the
    // loop to end. With spacing 35 they are 17.5, 52.5 and so on; a reverse lane starting at 60
    // meets them at u = 42.5 and 7.5.
    for (float s = spacing * 0.5f; s < g.length; s += spacing) {
      const float u = (s - start_s) * static_cast<float>(lane.direction);
      if (u < 0 || u > length) continue;
      const Vec2 at = lane.from + d * u;
      if (plan.IsWater(at) || geo.OnBridge(at, 10.0f)) continue;
      bool blocked = false;
      for (const auto& span : plan.no_exit_spans)
        blocked |= InsideRect(at, span.min - 10.0f, span.max + 10.0f);
      for (size_t o = 0; o < geo.roads.size(); ++o) {
        const RoadGeometry& other = geo.roads[o];
        if (static_cast<int>(o) != lane.road &&
            SegmentDistance(at, other.from, other.to) < other.plan->half_width() + 6) {
          blocked = true;
        }
      }
      // The plan's y becomes the world's z, and height comes from the ground level.
      if (!blocked) out.push_back({{at.x, plan.ground_height + 0.6f, at.y}, yaw});
    }
  }
  return out;
}

}  // namespace zv::city
